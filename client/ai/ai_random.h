#pragma once
// The AI's rolls, behind an interface so tests can script them. The default forwards to the
// match's own rolls (Const).
class AIRandom {
 public:
  virtual ~AIRandom() = default;
  // Succeeds when a whole number 0..100 is below `chance`.
  virtual bool GambleResult(int chance) = 0;
  // A whole number from min (inclusive) to max (exclusive); min when max <= min.
  virtual int RandomPick(int min, int max) = 0;
};

class ConstRandom : public AIRandom {
 public:
  bool GambleResult(int chance) override;
  int RandomPick(int min, int max) override;
};
