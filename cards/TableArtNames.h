#pragma once
// The names under which the art registers the table's pictures, so the card provider and the
// table scene find them in the sprite library. Faces: "card/<set>/<suit letter><rank>" with the
// sets "n" (seat size), "l" (large, the community row) and "r" (lying sideways); the four-colour
// deck repaints clubs and diamonds under "card4/...". White pieces are tinted by the image colour.

#include <string>

namespace cards {

enum class CardSet { Normal, Large, Sideways };

// suit 1 clubs .. 4 spades, rank 2..14. Anything else names no picture ("").
inline std::string CardFaceSpriteName(CardSet set, int suit, int rank, bool fourColour = false) {
  if (suit < 1 || suit > 4 || rank < 2 || rank > 14) return {};
  static constexpr char kSuits[] = {'c', 'd', 'h', 's'};
  static constexpr const char* kSets[] = {"n", "l", "r"};
  const bool recoloured = fourColour && (suit == 1 || suit == 2);
  return std::string(recoloured ? "card4/" : "card/") + kSets[static_cast<int>(set)] + "/" +
         kSuits[suit - 1] + std::to_string(rank);
}

namespace names {
inline constexpr const char* kCardBack = "card/back";
inline constexpr const char* kCardBackSideways = "card/back_r";
inline constexpr const char* kCardCover = "card/cover";            // dark veil over a folded card
inline constexpr const char* kPeelShadow = "card/peel_shadow";     // soft dark band along a peel's fold

// One chip picture per stack of a pile (stacks 0..3): 1K grey, 10K red, 100K blue, 1M gold.
inline constexpr int kChipKinds = 4;
inline std::string ChipSpriteName(int kind) { return "chip/" + std::to_string(kind); }

inline constexpr const char* kDealerMark = "table/dealer";
inline constexpr const char* kSmallBlindMark = "table/sb";
inline constexpr const char* kBigBlindMark = "table/bb";
inline constexpr const char* kFelt = "table/felt";                 // the oval table, 1080x1920
inline constexpr const char* kWideFelt = "widetable/felt";         // the table lying across, 1920x1080
inline constexpr const char* kSeatFrame = "table/seat_frame";      // nine-slice plate under nick and chips
inline constexpr const char* kAvatarFrame = "table/avatar_frame";  // round gold rim
inline constexpr const char* kSeatEmpty = "table/seat_empty";      // a free seat: dim disc, dashed rim
inline constexpr const char* kTurnRing = "table/turn_ring";        // white ring, drawn as a radial fill
inline constexpr const char* kPotPlate = "table/pot_plate";        // nine-slice, the pot amount
inline constexpr const char* kJackpotPlate = "table/jackpot_plate";
inline std::string JackpotDigitSpriteName(int d) { return "table/jackpot_digit_" + std::to_string(d); }

// Result banners: the backgrounds (their texts are the scene's), a light band to sweep across
// them under a mask, rays to turn slowly behind the jackpot, and a sparkle.
inline constexpr const char* kJackpotBanner = "table/jackpot_banner";        // 960x320, red and gold
inline constexpr const char* kMoneyEventBanner = "table/money_event_banner"; // 900x300, blue and gold
inline constexpr const char* kLightSweep = "table/light_sweep";              // 200x512 white band
inline constexpr const char* kRays = "table/rays";                           // 1024x1024 white rays
inline constexpr const char* kSparkle = "table/sparkle";                     // 96x96 white star

// Betting panel: action buttons by colour, the slider track, fill and handle, the toggles.
inline constexpr const char* kFoldButton = "table/btn_fold";       // red, nine-slice
inline constexpr const char* kCallButton = "table/btn_call";       // green, nine-slice
inline constexpr const char* kBetButton = "table/btn_bet";         // gold, nine-slice
inline constexpr const char* kStepButton = "table/btn_step";       // round, dark
inline constexpr const char* kSliderTrack = "table/slider_track";  // nine-slice, vertical
inline constexpr const char* kSliderFill = "table/slider_fill";    // nine-slice, vertical
inline constexpr const char* kSliderHandle = "table/slider_handle";
inline constexpr const char* kToggleBox = "table/toggle_box";      // empty square
inline constexpr const char* kToggleCheck = "table/toggle_check";  // its tick
}  // namespace names

}  // namespace cards
