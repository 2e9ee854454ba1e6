#pragma once
// Ready-made object trees for the common interface pieces on the portrait 1080 x 1920 canvas,
// so every scene gets its alert, self-hiding alert and toast in one call each. Each builder adds
// one holder object under `canvas` (stretched over it, drawing nothing itself) that carries the
// component and stays active, and wires the component's references. Call them after the rest of
// the scene so the alerts draw on top.
//
// The art is taken by name from the engine's sprite library ("ui/panel", "ui/button",
// "ui/rounded", "ui/shadow"); without it the pieces are plain coloured rectangles. Light neutral
// art is tinted with the piece's colour, coloured art is shown as drawn. Paths, for automation:
//   Alert/AlertPanel                    the dimmed backdrop, hidden until an alert is shown
//   Alert/AlertPanel/Window/AlertText
//   Alert/AlertPanel/Window/OkButton    (label OkButton/Text)
//   AutoAlert/AlertPannel               the banner; pressing it hides it
//   AutoAlert/AlertPannel/AlertText
//   Toast/Background, Toast/Text

#include "engine/SceneObject.h"
#include "ui/AlertAutoHide.h"
#include "ui/AlertPanel.h"
#include "ui/SimpleToast.h"

namespace ui {

AlertPanel& BuildAlertPanel(engine::SceneObject& canvas);
AlertAutoHide& BuildAlertAutoHide(engine::SceneObject& canvas);
SimpleToast& BuildSimpleToast(engine::SceneObject& canvas);

}  // namespace ui
