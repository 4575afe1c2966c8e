// The eight punches: each hits at once and dies away, and no two are the
// same sound (so a strike streak does not sound like a loop of one sample).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "synth/hits.h"

namespace {

struct HitStats {
  std::vector<double> samples;
  std::size_t peakAt = 0;
};

HitStats Render(std::size_t index) {
  HitStats h;
  h.samples = synth::RenderHit(synth::HitRecipes()[index]).samples;
  double peak = 0.0;
  for (std::size_t i = 0; i < h.samples.size(); ++i) {
    if (std::abs(h.samples[i]) > peak) {
      peak = std::abs(h.samples[i]);
      h.peakAt = i;
    }
  }
  return h;
}

double Energy(const std::vector<double>& s, std::size_t from, std::size_t to) {
  double e = 0.0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) {
    e += s[i] * s[i];
  }
  return e;
}

// Normalised correlation at the best small offset: near 1 for the same
// sound, whatever its level or a few samples of delay.
double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
  const double norm = std::sqrt(Energy(a, 0, a.size()) * Energy(b, 0, b.size()));
  double best = 0.0;
  for (int lag = -64; lag <= 64; lag += 4) {
    double dot = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const auto j = static_cast<std::ptrdiff_t>(i) + lag;
      if (j >= 0 && static_cast<std::size_t>(j) < b.size()) {
        dot += a[i] * b[static_cast<std::size_t>(j)];
      }
    }
    best = std::max(best, std::abs(dot) / norm);
  }
  return best;
}

TEST(Hits, ThereAreEight) { EXPECT_EQ(synth::HitRecipes().size(), 8u); }

TEST(Hits, EachStrikesAtOnceAndDiesAway) {
  constexpr double kRate = synth::kEffectRate;
  for (std::size_t k = 0; k < synth::HitRecipes().size(); ++k) {
    SCOPED_TRACE("HitAttack" + std::to_string(k + 1));
    const HitStats h = Render(k);
    const std::size_t n = h.samples.size();
    // A punch must land on the tap: the loudest moment within 40 ms.
    EXPECT_LT(static_cast<double>(h.peakAt) / kRate, 0.04);
    // The last fifth holds a small part of the first fifth's energy.
    EXPECT_LT(Energy(h.samples, 4 * n / 5, n), 0.02 * Energy(h.samples, 0, n / 5));
  }
}

TEST(Hits, NoTwoSoundAlike) {
  std::vector<HitStats> hits;
  for (std::size_t k = 0; k < synth::HitRecipes().size(); ++k) {
    hits.push_back(Render(k));
  }
  for (std::size_t a = 0; a < hits.size(); ++a) {
    for (std::size_t b = a + 1; b < hits.size(); ++b) {
      EXPECT_LT(Similarity(hits[a].samples, hits[b].samples), 0.8)
          << "HitAttack" << a + 1 << " and HitAttack" << b + 1 << " are nearly the same sound";
    }
  }
}

TEST(Hits, SimilarityRecognisesTheSameSoundQuieterAndLate) {
  // Guards the measure above: a copy at half level, 8 samples late, is "the same".
  const HitStats h = Render(0);
  std::vector<double> copy(8, 0.0);
  for (double s : h.samples) {
    copy.push_back(0.5 * s);
  }
  EXPECT_GT(Similarity(h.samples, copy), 0.95);
}

}  // namespace
