/*
 * Streams the match state in a fixed order into one line of text, then appends a short hash of
 * that line, so equal states give equal strings.
 */
#include "tests/support/match_digest.h"

#include <functional>
#include <sstream>

#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skylatch_main.h"

std::string MatchDigest(SkylatchMain& main) {
  std::ostringstream s;
  s << "run=" << static_cast<int>(main.GetStateRun()) << " wp=" << main.Runner().Data().winPoint << ":"
    << main.Demon().Data().winPoint;
  auto& lines = main.BattleField().BattleFieldLines;
  for (size_t i = 0; i < lines.size(); ++i) {
    s << " L" << i << "[";
    if (lines[i].Treasure) s << "s" << lines[i].Treasure->Card.num << "#" << lines[i].Treasure->InstantId;
    // An active creature with card 12 and instance id 7 adds ",c12#7a"; an inactive one lacks the
    // "a", and an empty place adds nothing.
    for (const auto& c : lines[i].Creatures)
      if (c) s << ",c" << c->Card.num << "#" << c->InstantId << (c->IsActive ? "a" : "");
    s << "]";
  }
  s << " slots[";
  for (const auto& d : main.RunnerSlot().SlotDatas)
    if (d) s << d->Card.num << ",";
  for (const auto& e : main.RunnerSlot().GetAllElementSlot())
    if (e) s << "e" << e->Card.num << ",";
  s << "]";
  const std::string text = s.str();
  // The standard guarantees equal std::hash results only within one program run, so h= values
  // compare reliably only there; the remainder keeps them to six digits at most.
  return text + " h=" + std::to_string(std::hash<std::string>{}(text) % 1000000);
}
