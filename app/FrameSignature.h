#pragma once
// A 64-bit digest of everything the scene renderer reads: which objects are drawn, in which order,
// where, and how each image and text looks. Two frames with the same digest draw the same picture,
// so a window redraws only when the digest moves (or the window itself asks: input, resize,
// expose). Walking the tree costs a small part of drawing it.
//
// Keep it in step with Renderer: a new look drawn there needs its inputs mixed in here.

#include <cstdint>

#include "engine/SceneManager.h"

namespace app {

std::uint64_t FrameSignature(const engine::SceneManager& scenes);

}  // namespace app
