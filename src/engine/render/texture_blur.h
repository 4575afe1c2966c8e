// The blur drawn through an SDL renderer (the accelerated path, and the
// software renderer when its pixels cannot be drawn into directly): the part
// of the frame behind a rectangle is reduced 4 x 4 (by the GPU when the frame
// is drawn into a texture, else read back whole and averaged), blurred small,
// uploaded into a texture of its own and stretched back over the rectangle,
// then tinted.
//
// At full strength the result is worked out again only every few frames
// (what is behind a panel is mostly still); in between the last one is drawn
// again, with no reading back. The buffers and textures keep their working
// size, so a steady frame allocates nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

class TextureBlur {
 public:
  // How the rectangle is blurred: `radius` in reduced pixels; `alpha` how
  // much of the blurred copy covers the sharp picture (0..1; below 1 it fades
  // in over it); `multiply` the tint each channel is multiplied by afterwards
  // (0x00RRGGBB, 255 keeps a channel); `tints` false when the tint keeps
  // every channel.
  struct Look {
    float radius = 0;
    float alpha = 1;
    std::uint32_t multiply = 0xffffffu;
    bool tints = false;
  };

  explicit TextureBlur(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureBlur();
  TextureBlur(const TextureBlur&) = delete;
  TextureBlur& operator=(const TextureBlur&) = delete;

  // Blurs `area` (within the output) of the frame drawn so far. `frame`
  // counts the frames; `software` is true for the software renderer (which
  // never reuses a result); `frameTarget` is the texture the frame is drawn
  // into, or null when it is drawn straight to the output.
  void Draw(const SDL_Rect& area, const Look& look, std::uint64_t frame, bool software, SDL_Texture* frameTarget);

 private:
  // Fill small_ (sw x sh) with `area` of the frame reduced; false when the
  // frame cannot be read.
  bool ReduceOnGpu(const SDL_Rect& area, int sw, int sh, SDL_Texture* frameTarget);
  bool ReduceOnCpu(const SDL_Rect& area, int sw, int sh);
  // The texture the small picture goes to, at least sw x sh; null when it
  // cannot be made.
  SDL_Texture* Texture(int sw, int sh);

  SDL_Renderer* renderer_;
  // Read-back pixels and the reduced buffers, kept at their working size.
  std::vector<std::uint32_t> grab_;
  std::vector<std::uint32_t> small_;
  std::vector<std::uint32_t> temp_;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  // What texture_ holds (area, radius, tint) and the frame it was worked out
  // in (0: not at full strength, not reused).
  SDL_Rect held_{0, 0, 0, 0};
  float heldRadius_ = 0;
  std::uint32_t heldMultiply_ = 0;
  std::uint64_t heldFrame_ = 0;
  // The small target the GPU reduces the frame's part into before it is read back.
  SDL_Texture* smallTarget_ = nullptr;
  int smallW_ = 0, smallH_ = 0;
};

}  // namespace engine
