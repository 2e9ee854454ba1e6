#pragma once
// The room list's first page: the way to open a room of one's own.

#include "engine/Component.h"

class CreateRoomBtn : public engine::Cloneable<CreateRoomBtn, engine::Behaviour> {
 public:
  void OnClick_OpenCreateRoomPanel();
  void OnClick_JustStart() {}
};
