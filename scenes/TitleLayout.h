#pragma once
// Where the title screen puts everything: the portrait places, then the wide table (on the
// landscape canvas the emblem stands on the left and the buttons on the right, and the sign-up
// form has two columns). Canvas pixels from the parent's centre, y up; Title.cpp reads only these.

#include <array>
#include <string>

#include "scenes/DialogLayout.h"
#include "scenes/IntroLayout.h"

namespace scenes::title_layout {

using engine::Vec2;
using dialog_layout::Place;

// --- the portrait canvas
inline constexpr Place kGlow{{0, 420}, {1500, 1500}};
inline constexpr Vec2 kLogoAt{0, 420};
inline constexpr Place kMenu{{0, -430}, {900, 560}};
inline constexpr Place kWelcome{{0, 230}, {860, 60}};
inline constexpr Place kLoginButton{{0, 90}, {820, 190}};
inline constexpr Place kSignUpButton{{0, -95}, {820, 150}};
inline constexpr Place kExitButton{{0, -245}, {380, 100}};
inline constexpr Place kAutoLoginNote{{0, -790}, {1000, 90}};

inline constexpr Place kLoginWindow{{0, 120}, {920, 820}};
inline constexpr float kLoginIdY = 130, kLoginPasswordY = -70, kLoginNoteY = -160, kLoginButtonsY = -255;
// Over the login window while a login is in progress.
inline constexpr Place kLoadingBack{{0, 80}, {560, 380}};
inline constexpr Place kLoadingSpinner{{0, 150}, {120, 120}};
inline constexpr Place kLoadingText{{0, 10}, {480, 70}};
inline constexpr Vec2 kFieldNote{820, 50};  // what a field takes, after it refused a character

inline constexpr Place kSignUpTallWindow{{0, 20}, {960, 1700}};
inline constexpr float kSignUpFirstY = 570, kSignUpTallStep = 158;
inline constexpr float kSignUpNoteY = -640, kSignUpTallButtonsY = -740;
inline constexpr Vec2 kSignUpPairFace{384, 118};

inline constexpr Place kResultWindow{{0, 40}, {860, 620}};
inline constexpr Place kResultText{{0, 30}, {740, 200}};
inline constexpr Place kResultOk{{0, -200}, {380, 130}};

// --- the landscape canvas
// The sign-up fields in the order the form asks for them: two columns of four.
inline constexpr std::array<const char*, 8> kSignUpFields{
    "UserID", "Password", "PasswordConfirm", "UserNickName", "Bankname", "Account", "UserName", "HP"};
inline constexpr Vec2 kSignUpWindow{1760, 960};
inline constexpr float kSignUpColumnX = 420, kSignUpTop = 220, kSignUpStep = 158;
inline constexpr float kSignUpButtonsY = -380;
inline constexpr float kSignUpButtonX = 216;  // half the pair's width: face / 2 + gap

inline engine::LayoutRules Wide() {
  engine::LayoutRules rules;
  dialog_layout::WideBackground(rules, {-460, 200});
  intro_layout::WideLogo(rules, "Logo", {-460, 0});
  rules.push_back({"Menu", Vec2{470, -20}, std::nullopt, std::nullopt, {}});
  rules.push_back({"AutoLoginNote", Vec2{470, -420}, Vec2{900, 90}, std::nullopt, {}});

  // The login window fits as it is; the sign-up form spreads into two columns.
  rules.push_back({"LoginPanel/Window", Vec2{0, 0}, std::nullopt, std::nullopt, {}});
  rules.push_back({"LoginPanel/Shadow", Vec2{0, -20}, std::nullopt, std::nullopt, {}});
  const std::string form = "SignUpPanel/Window/";
  dialog_layout::WideWindow(rules, "SignUpPanel", kSignUpWindow);
  for (size_t i = 0; i < kSignUpFields.size(); ++i) {
    const float x = i < 4 ? -kSignUpColumnX : kSignUpColumnX;
    const float y = kSignUpTop - static_cast<float>(i % 4) * kSignUpStep;
    rules.push_back({form + kSignUpFields[i], Vec2{x, y}, std::nullopt, std::nullopt, {}});
    rules.push_back({form + kSignUpFields[i] + "Caption", Vec2{x, y + dialog_layout::kFieldCaptionAbove}, std::nullopt, std::nullopt, {}});
  }
  rules.push_back({form + "SignUpOK", Vec2{-kSignUpButtonX, kSignUpButtonsY}, std::nullopt, std::nullopt, {}});
  rules.push_back({form + "SignUpCancel", Vec2{kSignUpButtonX, kSignUpButtonsY + 6}, std::nullopt, std::nullopt, {}});
  dialog_layout::FitDialog(rules, "SignUpSuccPop", 620);
  dialog_layout::FitDialog(rules, "SignUpFailPop", 620);
  return rules;
}

}  // namespace scenes::title_layout
