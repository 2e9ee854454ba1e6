#pragma once
// The title screen's wide table: on the landscape canvas the emblem stands on the left and the
// buttons on the right, and the sign-up form has two columns. The portrait places are the
// builder's own (Title.cpp); canvas pixels from the parent's centre, y up.

#include <array>
#include <string>

#include "scenes/DialogLayout.h"
#include "scenes/IntroLayout.h"

namespace scenes::title_layout {

using engine::Vec2;

// The sign-up fields in the order the form asks for them: two columns of four.
inline constexpr std::array<const char*, 8> kSignUpFields{
    "UserID", "Password", "PasswordConfirm", "UserNickName", "Bankname", "Account", "UserName", "HP"};
inline constexpr Vec2 kSignUpWindow{1760, 960};
inline constexpr float kSignUpColumnX = 420, kSignUpTop = 220, kSignUpStep = 158;
inline constexpr float kCaptionAbove = 78;  // a field's caption over its well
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
  rules.push_back({"SignUpPanel/Window", Vec2{0, 0}, kSignUpWindow, std::nullopt, {}});
  rules.push_back({"SignUpPanel/Shadow", Vec2{0, -20}, kSignUpWindow + Vec2{80, 80}, std::nullopt, {}});
  // The dialog's title and its rule hang from the window's top edge.
  const float top = kSignUpWindow.y / 2;
  rules.push_back({form + "Title", Vec2{0, top - 90}, Vec2{kSignUpWindow.x - 120, 80}, std::nullopt, {}});
  rules.push_back({form + "TitleRule", Vec2{0, top - 150}, Vec2{kSignUpWindow.x - 160, 3}, std::nullopt, {}});
  for (size_t i = 0; i < kSignUpFields.size(); ++i) {
    const float x = i < 4 ? -kSignUpColumnX : kSignUpColumnX;
    const float y = kSignUpTop - static_cast<float>(i % 4) * kSignUpStep;
    rules.push_back({form + kSignUpFields[i], Vec2{x, y}, std::nullopt, std::nullopt, {}});
    rules.push_back({form + kSignUpFields[i] + "Caption", Vec2{x, y + kCaptionAbove}, std::nullopt, std::nullopt, {}});
  }
  rules.push_back({form + "SignUpOK", Vec2{-kSignUpButtonX, kSignUpButtonsY}, std::nullopt, std::nullopt, {}});
  rules.push_back({form + "SignUpCancel", Vec2{kSignUpButtonX, kSignUpButtonsY + 6}, std::nullopt, std::nullopt, {}});
  dialog_layout::FitDialog(rules, "SignUpSuccPop", 620);
  dialog_layout::FitDialog(rules, "SignUpFailPop", 620);
  return rules;
}

}  // namespace scenes::title_layout
