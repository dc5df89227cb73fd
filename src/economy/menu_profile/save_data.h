#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bay {

/// Plain values of the preferences store that the menu screens keep: sound switches, outfit choices, the player's
/// name and identifier, owned-item flags and integer lists; and the coins, which are the player's one purse.
class SaveData {
 public:
  static constexpr int kMaxCoins = 99999999;
  /// Where coins were once kept apart from the wallet; the wallet takes in what is left there.
  static constexpr std::string_view kCoinsKey = "Coins";
  static constexpr int kPlayerIdRange = 1000000000;  ///< Identifiers are drawn below this.
  static inline bool isFromStart = false;

  static int speedAddition();  ///< Default 1.
  static int healthAddition();  ///< Default 1.
  /// The money in the player's wallet, which jobs pay into and the shop spends.
  static int Coins();
  /// Sets the wallet's money, clamped to 0..99999999.
  static void SetCoins(int v);
  static int SelectedHat();
  static void SetSelectedHat(int v);
  static int SelectedBag();
  static void SetSelectedBag(int v);
  static int SelectedShoes();
  static void SetSelectedShoes(int v);
  static int SelectedPet();
  static void SetSelectedPet(int v);
  static int Level();  ///< Default 1.
  static void SetLevel(int v);
  static bool Music();  ///< Default on.
  static void SetMusic(bool on);
  static bool Sound();  ///< Default on.
  static void SetSound(bool on);
  static std::string PlayerName();  ///< Empty when none.
  static void SetPlayerName(std::string_view name);
  /// "ID: " and nine digits; a missing one is drawn anew at each read and not stored.
  static std::string PlayerID();
  static void SetPlayerID(std::string_view id);
  static int SelectedCountry();  ///< Default 1.
  static void SetSelectedCountry(int v);

  static std::string ItemKey(int id) { return "SHOP_ITEM_" + std::to_string(id); }
  static bool IsOwned(int id);
  static void SetOwned(int id, bool owned);

  static void SaveIntList(std::string_view key, const std::vector<int>& list);
  /// Empty when the key is missing or does not hold such a list.
  static std::vector<int> LoadIntList(std::string_view key);
  static void SetValue(std::string_view key, int value);
  static int GetValue(std::string_view key, int defaultValue);
};

}  // namespace bay
