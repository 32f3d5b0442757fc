#pragma once
// The relay client manager and the legacy web client as the framework sees them. Both live with
// the realtime networking code above the framework; start-up attaches them, in their place of
// the manager order, through the factories that code registers (see FacadeManager).
#include "platform/engine/component.h"

class RelayManagerBase : public engine::Component {
 public:
  virtual void Init() = 0;

  // The match flags, read by the data layer, the rules model and the backend error path.
  bool IsGameEnd = false;
  bool IsSolo = false;
  bool IsAIAutoMatch = false;
  bool IsMatching = false;
  bool IsTraining = false;
  bool ResultShow = false;
};

class LegacyNetBase : public engine::Component {
 public:
  virtual void Init() = 0;
};
