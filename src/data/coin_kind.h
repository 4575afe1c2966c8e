// Which coin counter of the profile a coin change reaches
// (GameManagerData::SetGold, GetGold); the values are the stored kinds.
#pragma once

namespace data {

enum class CoinKind : int {
  Coins = 0,       // coins, picked up in runs and paid for most items
  VideoCoins = 1,  // video coins, earned by watching and paid for some items
  Statistics = 2,  // the statistics' counter; any other value reaches it too
};

}  // namespace data
