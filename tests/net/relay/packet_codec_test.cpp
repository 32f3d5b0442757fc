// The packets' JSON: member order, value forms, null and empty lists, the receiver's defaults
// for members the text leaves out, unknown members, and texts that give no packet.
#include <gtest/gtest.h>

#include "client/net/relay/network_relay_util.h"

namespace {

using NetworkRelayUtil::GetPacket;
using NetworkRelayUtil::ToJSon;

// Checks the packet codec in both directions: packets are filled, written and compared with exact
// text, and texts are read back against a receiver packet that supplies the side and tick. Writing
// is strict about order and form, since whole strings are compared. Reading is lenient about
// absent or unknown members but gives no packet at all when a present value has the wrong type or
// range. The two small helpers set the shared side and tick, one for the receiver and one for a
// packet to be sent.
RelayPacket Receiver(RacesType side, int64_t tick = 0) {
  RelayPacket d;
  d.racesType = side;
  d.tick = tick;
  return d;
}

// Works on a copy and returns it with its concrete type, so a packet can be built and written in
// one expression.
template <class T>
T Base(T p, RacesType side, int64_t tick = 0) {
  p.racesType = side;
  p.tick = tick;
  return p;
}

TEST(PacketCodec, EveryPacketWritesItsMembersInOrder) {
  UseCardPacket card = Base(UseCardPacket{}, RacesType::Demon, 5);
  card.instantId = 7;
  card.cardId = 22000101;
  card.lineIndex = 2;
  // A negative slot index must keep its sign in the text.
  card.lineSlotIndex = -1;
  UseSlotPacket slot = Base(UseSlotPacket{}, RacesType::Demon);
  slot.instantId = 9;
  slot.stageIndex = 1;
  slot.lineIndex = 3;
  // Enumerations are written as numbers; this one appears as 4.
  slot.actionSlotType = ActionSlotType::RaiseUp;
  UseSkillPacket skill = Base(UseSkillPacket{}, RacesType::Runner);
  skill.skillInstanceID = 41;
  skill.amount = -3;
  skill.result = 1;
  EmoticonPacket emoticon = Base(EmoticonPacket{}, RacesType::Runner);
  // The quote inside the path must come out escaped, or it would end the JSON string early.
  emoticon.emoticonPath = "a\"b";
  emoticon.choiceIndex = 2;
  RemoveRunnerSlotPacket remove = Base(RemoveRunnerSlotPacket{}, RacesType::Runner);
  // An assigned empty list is written as [], whereas a list never assigned is written as null.
  remove.crashSkills = std::vector<int64_t>{};
  MiniGamePacket mini = Base(MiniGamePacket{}, RacesType::Demon);
  mini.result = 1;
  // The winner differs from the sending side on purpose: winner 1 beside racesType 2 shows that
  // the two fields are not mixed up.
  mini.winner = RacesType::Runner;
  BattlePassPacket pass = Base(BattlePassPacket{}, RacesType::Runner);
  pass.passResult = 1;
  pass.runnerMp = 12;
  pass.runnerSp = 4;
  UsePowerUp power = Base(UsePowerUp{}, RacesType::Runner);
  power.selectSlotId = 3;

  // Whole strings are compared, so member order counts, with tick and racesType last. Members left
  // at their defaults are still written, as 0 or, for the unset path of the mini game, as null.
  const std::pair<std::string, std::string> cases[] = {
      {ToJSon(card), R"({"instantId":7,"cardId":22000101,"lineIndex":2,"lineSlotIndex":-1,"itemId":0,"tick":5,"racesType":2})"},
      {ToJSon(slot), R"({"instantId":9,"stageIndex":1,"lineIndex":3,"itemId":0,"actionSlotType":4,"tick":0,"racesType":2})"},
      {ToJSon(skill), R"({"skillInstanceID":41,"lineIndex":0,"slotIndex":0,"amount":-3,"result":1,"tick":0,"racesType":1})"},
      {ToJSon(Base(EndSkillPacket{}, RacesType::Demon)), R"({"temp":0,"tick":0,"racesType":2})"},
      {ToJSon(emoticon), R"({"emoticonPath":"a\"b","choiceIndex":2,"tick":0,"racesType":1})"},
      {ToJSon(remove), R"({"crashSkills":[],"defenceResult":0,"tick":0,"racesType":1})"},
      {ToJSon(mini), R"({"path":null,"result":1,"winner":1,"tick":0,"racesType":2})"},
      {ToJSon(Base(ReverseSpawnPacket{}, RacesType::Demon)), R"({"lineIndex":0,"stageIndex":0,"tick":0,"racesType":2})"},
      {ToJSon(Base(PassCreaturePacket{}, RacesType::Runner)), R"({"isPass":0,"tick":0,"racesType":1})"},
      {ToJSon(pass), R"({"passResult":1,"isCreature":0,"isSkill":0,"runnerMp":12,"runnerSp":4,"tick":0,"racesType":1})"},
      // The first ping of a Runner client that is not the master.
      {ToJSon(Base(PingPacket{}, RacesType::Runner)), R"({"time":0,"tick":0,"racesType":1})"},
      {ToJSon(power), R"({"selectSlotId":3,"addPower":0,"targetPower":0,"tick":0,"racesType":1})"},
  };
  // EXPECT rather than ASSERT, so one wrong packet does not hide the results of those after it.
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(PacketCodec, PlainRunStateChangeHasNullListsThatStayNull) {
  PlayRunPacket run = Base(PlayRunPacket{}, RacesType::Runner);
  run.stateRun = StateRun::End;
  const std::string text = ToJSon(run);
  // The number of the state is taken from the enumeration, so the check is about the text's form
  // and not about that value.
  EXPECT_EQ(text,
            R"({"instantId":0,"stateRun":)" + std::to_string(static_cast<int>(StateRun::End)) +
                R"(,"stageIndex":0,"lineIndex":0,"lineSlotIndex":0,"creatureId":0,"itemId":0,"cardId":0,"result":0,)"
                R"("selectAccessHandIndex":0,"crashSkills":null,"accessHands":null,"tick":0,"racesType":1})");
  auto back = GetPacket<PlayRunPacket>(text, Receiver(RacesType::Demon));
  ASSERT_TRUE(back);
  // Null has to survive the round trip as null and not turn into an empty list.
  EXPECT_TRUE(back->crashSkills.IsNull());
  EXPECT_TRUE(back->accessHands.IsNull());
  EXPECT_EQ(back->stateRun, StateRun::End);

  // The opposite case: a list that is present but empty must come back empty and not null, so a
  // reader can tell the two apart.
  RemoveRunnerSlotPacket empty;
  empty.crashSkills = std::vector<int64_t>{};
  auto emptyBack = GetPacket<RemoveRunnerSlotPacket>(ToJSon(empty), Receiver(RacesType::Demon));
  ASSERT_TRUE(emptyBack);
  EXPECT_FALSE(emptyBack->crashSkills.IsNull());
  EXPECT_TRUE(emptyBack->crashSkills.empty());
}

TEST(PacketCodec, InitPacketCarriesTheWholeCharacterRecord) {
  InitInGamePacket init = Base(InitInGamePacket{}, RacesType::Runner);
  init.nickName = "러너";
  init.level = 3;
  CharacterData c;
  c.used = UsedState::DEFAULT;
  c.num = 10100101;
  c.name = "Kay";
  c.races = RacesType::Runner;
  c.thema = static_cast<ThemaType>(1);
  // Set once but written twice, under cardIds and again under _cardIds, with the same contents.
  c.cardIds = {21000101, 21000102};
  c.avatar.speed = 500;
  init.characterData = c;
  const std::string text = ToJSon(init);
  // Inside the record, unset strings are written as "" and unset lists as [], unlike the packet's
  // own lists, which can be null.
  EXPECT_EQ(text,
            R"({"nickName":"러너","level":3,"characterData":{"used":3,"num":10100101,"price":0,"name":"Kay","races":1,)"
            R"("style":"","desc":"","skills":"","modelPath":"","cardCoverPath":"","spriteName":"","backColor":"","thema":1,)"
            R"("skillIds":[],"cardIds":[21000101,21000102],"_cardIds":[21000101,21000102],"coverPaths":[],)"
            R"("avatar":{"speed":500}},"tick":0,"racesType":1})");
  auto back = GetPacket<InitInGamePacket>(text, Receiver(RacesType::Demon));
  // Stops here if either the packet or its record is absent, because the checks below dereference
  // both.
  ASSERT_TRUE(back && back->characterData);
  EXPECT_EQ(back->characterData->num, 10100101);
  EXPECT_EQ(back->characterData->cardIds, c.cardIds);
  EXPECT_EQ(back->characterData->avatar.speed, 500);
  EXPECT_EQ(*back->nickName, "러너");
  // The receiver passed Demon, so Runner proves that a value in the text wins over the receiver's
  // default.
  EXPECT_EQ(back->racesType, RacesType::Runner);
}

TEST(PacketCodec, ReadingTakesTheReceiversDefaultsAndSkipsUnknownMembers) {
  // No racesType, no tick: the receiver's own; an unknown member is ignored.
  auto p = GetPacket<UseCardPacket>(R"({"cardId":2147483648123,"lineIndex":4,"bonus":{"x":[1]}})", Receiver(RacesType::Demon, 77));
  ASSERT_TRUE(p);
  // Side and tick are missing from the text, so they come from the receiver: Demon and 77.
  EXPECT_EQ(p->racesType, RacesType::Demon);
  EXPECT_EQ(p->tick, 77);
  EXPECT_EQ(p->cardId, 2147483648123) << "a card id above 2^31 travels unchanged";
  EXPECT_EQ(p->lineIndex, 4);
  // Other missing members fall back to the packet's own default, here 0, and not to anything of
  // the receiver's.
  EXPECT_EQ(p->instantId, 0);
  // A number that fits 32 bits is fine for a 64-bit field; any number makes an enumeration.
  auto run = GetPacket<PlayRunPacket>(R"({"creatureId":5,"stateRun":99})", Receiver(RacesType::Runner));
  ASSERT_TRUE(run);
  EXPECT_EQ(run->creatureId, 5);
  // 99 is kept as read, so code that switches on the state must cope with numbers that have no
  // name.
  EXPECT_EQ(static_cast<int>(run->stateRun), 99);
}

TEST(PacketCodec, TextsThatGiveNoPacket) {
  const char* bad[] = {
      "",
      "not json",
      "[1,2]",
      R"("text")",
      R"({"lineIndex":2147483648})",    // one past int32
      R"({"lineIndex":-2147483649})",   // one below int32
      R"({"lineIndex":"2"})",
      R"({"lineIndex":1.5})",
      R"({"cardId":9223372036854775808})",  // one past int64
      R"({"lineIndex":null})",
  };
  // The failures go beyond broken JSON: valid JSON that is not an object, a number in quotes, a
  // fraction, and null for a plain number give no packet either.
  for (const char* text : bad) EXPECT_FALSE(GetPacket<UseCardPacket>(text, Receiver(RacesType::Runner))) << text;
  // The largest int32 and int64 values still pass, which places the limits exactly: adding one to
  // either gives a text rejected above.
  EXPECT_TRUE(GetPacket<UseCardPacket>(R"({"lineIndex":2147483647,"cardId":9223372036854775807})", Receiver(RacesType::Runner)));
  // One bad element rejects the whole packet; the valid 1 before it is not kept as a partial list.
  EXPECT_FALSE(GetPacket<PlayRunPacket>(R"({"accessHands":[1,"x"]})", Receiver(RacesType::Runner)));
  // Elements of this list are held to the int32 range too, so 2147483648 is one too many.
  EXPECT_FALSE(GetPacket<PlayRunPacket>(R"({"accessHands":[2147483648]})", Receiver(RacesType::Runner)));
  // A number is not converted to text for a string member.
  EXPECT_FALSE(GetPacket<EmoticonPacket>(R"({"emoticonPath":5})", Receiver(RacesType::Runner)));
  // An error inside the nested record fails the outer packet, so no half-read character is handed
  // on.
  EXPECT_FALSE(GetPacket<InitInGamePacket>(R"({"characterData":{"num":"x"}})", Receiver(RacesType::Runner)));
}

}  // namespace
