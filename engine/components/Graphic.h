#pragma once
// What the front-end draws: images (a sprite or a plain colour, optionally filled) and texts.

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // whether the pointer stops on it
  bool BlocksPointer() const override { return raycastTarget && enabled(); }
};

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Sprite sprite;  // none: a plain rectangle of `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;   // 0..1, for Filled
  int fillOrigin = 0;        // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  bool preserveAspect = false;

  void SetFillAmount(float amount) { fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle { Normal, Bold };

class Text : public Cloneable<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }

  std::string text;  // UTF-8; "\n" breaks lines
  int fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;          // wrap at the rectangle's width
  bool bestFit = false;      // shrink (down to minFontSize) until the text fits
  int minFontSize = 10;
  float lineSpacing = 1.0f;

  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace engine
