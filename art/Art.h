#pragma once
// Every picture of the client, drawn into the engine's sprite library: at start-up, the table's
// when the table scene looks them up (freed again once no scene shows them). Each group can be
// drawn again, so pixels can go once they are textures. Names are
// folder-like: "ui/..." for pieces every screen shares, "fx/..." for light effects, "intro/..."
// for the start scene. White pieces are meant to be tinted by the image colour.

#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace art {

namespace names {
inline constexpr const char* kBackground = "ui/background";          // felt, 1080x1920
inline constexpr const char* kButton = "ui/button";                  // gold, nine-slice
inline constexpr const char* kButtonPressed = "ui/button_pressed";
inline constexpr const char* kPanel = "ui/panel";                    // dark frame, nine-slice
inline constexpr const char* kShadow = "ui/shadow";                  // soft shadow, nine-slice
inline constexpr const char* kRounded = "ui/rounded";                // white, nine-slice
inline constexpr const char* kRoundedOutline = "ui/rounded_outline"; // white border, nine-slice
inline constexpr const char* kSpinner = "ui/spinner";                // white dots, turn in steps
inline constexpr const char* kDot = "ui/dot";                        // white disc
inline constexpr const char* kGlow = "fx/glow";                      // white radial fall-off
inline constexpr const char* kIntroEmblem = "intro/emblem";          // cards and chips
inline constexpr const char* kIntroBanner = "intro/banner";          // ribbon under the title text
inline constexpr const char* kBankIcon = "money/bank";                // the money buttons' icons, 128x128
inline constexpr const char* kGiftIcon = "money/gift";
inline constexpr const char* kChargeIcon = "money/charge";
inline constexpr const char* kCheckIcon = "money/check";
inline constexpr const char* kLobbyTable = "lobby/table";            // oval table from above
inline constexpr const char* kLobbySilhouette = "lobby/silhouette";  // white head and shoulders
inline constexpr const char* kLobbyPlus = "lobby/plus";              // white plus in a ring
inline constexpr const char* kShopGem = "shop/gem";                  // blue cash gem
inline constexpr const char* kShopCoin = "shop/coin";                // gold game-money coin
inline constexpr const char* kWideBackground = "wide/background";    // felt, 1920x1080
}  // namespace names

// Draws and adds every sprite; the table's (DrawTable) are drawn when first looked up.
void RegisterAll(engine::SpriteLibrary& library);

// The pictures of each group, drawn but not yet added. Safe to call from any thread.
std::vector<engine::SpriteData> DrawUi();
std::vector<engine::SpriteData> DrawIntro();
std::vector<engine::SpriteData> DrawMoney();
std::vector<engine::SpriteData> DrawLobby();
std::vector<engine::SpriteData> DrawShop();
// The table: card faces and backs, chips, marks, frames, the felt, the betting panel (names in
// cards/TableArtNames.h).
std::vector<engine::SpriteData> DrawTable();
// The same without the card faces, which are drawn one by one when shown: a table shows a few of
// the 234 faces, and all of them are a third of the art.
std::vector<engine::SpriteData> DrawTablePieces();
// Every face by name and size, without pixels; and one face's picture ("" names none).
std::vector<engine::SpriteData> CardFaceShapes();
engine::SpriteData DrawCardFaceSprite(const std::string& name);

// The landscape canvas's backgrounds (names "wide/...").
std::vector<engine::SpriteData> DrawWide();
// The table scene's felt lying across the landscape canvas (names "widetable/...").
std::vector<engine::SpriteData> DrawWideTable();

// The ink of a suit (1 clubs .. 4 spades) on the card faces, classic or four-colour; texts that
// show cards use the same.
engine::Color SuitColour(int suit, bool fourColour);

}  // namespace art
