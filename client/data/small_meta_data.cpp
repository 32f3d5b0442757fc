/*
 * Converts several small charts into typed lists through column tables and serves lookups over
 * them. Each column table is a function-local static, built on first use and shared by later
 * loads. The sound and random box loaders check their names in local containers before touching
 * the members, so a repeated name cannot damage the data already held. Lookups that return
 * pointers point into the stored containers, so a reload or Clear ends their use. HelperMetaData
 * stands apart, as its texts are built in.
 */
#include "client/data/small_meta_data.h"

#include "client/data/chart_row.h"
#include "client/data/const.h"
#include "client/data/debugb.h"

namespace {

// Both sides' tutorials share this table. It has no entry for skip, so a chart cannot set that
// field.
const ChartSchema<TutorialData>& TutorialSchema() {
  static const ChartSchema<TutorialData> schema = {
      Column<&TutorialData::num>("num"),           Column<&TutorialData::sequenceType>("sequenceType"),
      Column<&TutorialData::actionType>("actionType"), Column<&TutorialData::actionCode>("actionCode"),
      Column<&TutorialData::lineIndex>("lineIndex"), Column<&TutorialData::stageIndex>("stageIndex"),
      Column<&TutorialData::timer>("timer"),       Column<&TutorialData::actorName>("actorName"),
      Column<&TutorialData::emotionType>("emotionType"), Column<&TutorialData::actorText>("actorText"),
  };
  return schema;
}

const ChartSchema<OpeningData>& OpeningSchema() {
  static const ChartSchema<OpeningData> schema = {
      Column<&OpeningData::num>("num"),     Column<&OpeningData::scene>("scene"),
      Column<&OpeningData::openingType>("openingType"), Column<&OpeningData::text>("text"),
      Column<&OpeningData::style>("style"), Column<&OpeningData::speed>("speed"),
      Column<&OpeningData::delay>("delay"),
  };
  return schema;
}

const ChartSchema<SoundData>& SoundSchema() {
  static const ChartSchema<SoundData> schema = {
      Column<&SoundData::SoundName>("SoundName"), Column<&SoundData::FileName>("FileName"),
      Column<&SoundData::Type>("Type"), Column<&SoundData::LoadType>("LoadType")};
  return schema;
}

// Message is declared by name through ExtraColumn, while the other columns name the member they
// fill.
const ChartSchema<IngameDialogueData>& DialogueSchema() {
  static const ChartSchema<IngameDialogueData> schema = {
      Column<&IngameDialogueData::Num>("Num"), Column<&IngameDialogueData::ThemaType>("ThemaType"),
      Column<&IngameDialogueData::DialogueType>("DialogueType"), ExtraColumn<IngameDialogueData>("Message")};
  return schema;
}

const ChartSchema<DailyCheckData>& DailyCheckSchema() {
  static const ChartSchema<DailyCheckData> schema = {Column<&DailyCheckData::itemName>("itemName"),
                                                     Column<&DailyCheckData::amount>("amount")};
  return schema;
}

const ChartSchema<RandomBoxData>& RandomBoxSchema() {
  static const ChartSchema<RandomBoxData> schema = {
      Column<&RandomBoxData::RandomBoxName>("RandomBoxName"), Column<&RandomBoxData::DiaMin>("DiaMin"),
      Column<&RandomBoxData::DiaMax>("DiaMax"),       Column<&RandomBoxData::CoinMin>("CoinMin"),
      Column<&RandomBoxData::CoinMax>("CoinMax"),     Column<&RandomBoxData::Common>("Common"),
      Column<&RandomBoxData::CommonMax>("CommonMax"), Column<&RandomBoxData::CommonType>("CommonType"),
      Column<&RandomBoxData::Rare>("Rare"),           Column<&RandomBoxData::RareMax>("RareMax"),
      Column<&RandomBoxData::RareType>("RareType"),   Column<&RandomBoxData::Epic>("Epic"),
      Column<&RandomBoxData::EpicMax>("EpicMax"),     Column<&RandomBoxData::EpicType>("EpicType"),
      Column<&RandomBoxData::Legendary>("Legendary"), Column<&RandomBoxData::LegendaryType>("LegendaryType"),
      Column<&RandomBoxData::RandomBoxType>("RandomBoxType"),
  };
  return schema;
}

}  // namespace

// GetData hands out a reference to this same vector, so a reload changes what its holders see.
void TutorialMetaData::LoadRunnerChart(const nlohmann::json& chart) {
  runnerTutorial_.clear();
  runnerTutorial_ = ConvertChart(&chart, TutorialSchema(), "TutorialMetaCSV");
}

void TutorialMetaData::LoadDemonChart(const nlohmann::json& chart) {
  demonTutorial_.clear();
  demonTutorial_ = ConvertChart(&chart, TutorialSchema(), "TutorialMetaCSV");
}

// Groups rows by scene and keeps chart order within each: scenes 1, 2, 1 leave two rows under 1
// and one under 2. The old groups are dropped after the conversion has returned.
std::vector<OpeningData> OpeningMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, OpeningSchema(), "OpeningMetaCSV");
  openingScene_.clear();
  for (const auto& row : rows) openingScene_[row.scene].push_back(row);
  return rows;
}

const std::vector<OpeningData>* OpeningMetaData::GetOpeningData(int32_t scene) const {
  auto it = openingScene_.find(scene);
  return it == openingScene_.end() ? nullptr : &it->second;
}

std::vector<SoundData> SoundMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, SoundSchema(), "SoundMetaCSV");
  // Maps each name to its index in rows. The indexes also fit sounds_ because that is a plain copy
  // in the same order; sorting or filtering one alone would break Get.
  std::unordered_map<std::string, size_t> byName;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Names a, b, a throw at index 2, before either member is assigned. sounds_ and byName_ must
    // change together.
    if (!byName.emplace(rows[i].SoundName, i).second) {
      throw ChartError("[ERR] LoadChart : SoundMetaCSV duplicate SoundName " + rows[i].SoundName);
    }
  }
  sounds_ = rows;
  byName_ = std::move(byName);
  return rows;
}

const SoundData* SoundMetaData::Get(std::string_view soundName) const {
  auto it = byName_.find(std::string(soundName));
  return it == byName_.end() ? nullptr : &sounds_[it->second];
}

// nullopt means an unknown name; a known sound with no file name gives an empty string.
std::optional<std::string> SoundMetaData::GetFileName(std::string_view soundName) const {
  const SoundData* s = Get(soundName);
  if (!s) return std::nullopt;
  return s->FileName;
}

std::vector<IngameDialogueData> IngameDialogueMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, DialogueSchema(), "DialogueMetaCSV");
  dialogueMetaData_ = rows;
  Debugb::Debug("[Dialogue] dialogueMetaData count = " + std::to_string(dialogueMetaData_.size()));
  return rows;
}

// Gathers the matches first so that the pick runs over them alone. The result is a copy, so it
// outlives a reload.
IngameDialogueData IngameDialogueMetaData::GetDialogue(DialogueType type, ThemaType theme) const {
  std::vector<const IngameDialogueData*> matches;
  for (const auto& row : dialogueMetaData_) {
    if (row.ThemaType == theme && row.DialogueType == type) matches.push_back(&row);
  }
  // The empty check must come first, since without matches there is no element to index. Three
  // matches call RandomPick(0, 3), and the result must stay below 3.
  if (!matches.empty()) return *matches[static_cast<size_t>(Const::RandomPick(0, static_cast<int>(matches.size())))];
  Debugb::Warn("[Dialogue] NOT FOUND DIALOGUE DATA!! " + std::string(EnumName(type)) + " || " +
             std::string(EnumName(theme)));
  // The caller gets a row even without a match; fields not set here keep the struct's defaults.
  IngameDialogueData placeholder;
  placeholder.ThemaType = ThemaType::Ellie;
  placeholder.DialogueType = DialogueType::Summon;
  return placeholder;
}

// These rows carry no day or key of their own, so the list keeps them in the order the conversion
// gives.
std::vector<DailyCheckData> DailyCheckMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, DailyCheckSchema(), "DailyCheckMetaCSV");
  dailyCheckMetaData_ = rows;
  return rows;
}

std::vector<RandomBoxData> RandomBoxMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, RandomBoxSchema(), "RandomBoxMetaCSV");
  // Filled aside and moved in whole, so a throw midway cannot leave randomBoxDatas_ half filled.
  // The returned rows keep their order, which the unordered map loses.
  std::unordered_map<std::string, RandomBoxData> boxes;
  for (const auto& row : rows) {
    if (!boxes.emplace(row.RandomBoxName, row).second) {
      throw ChartError("[ERR] LoadChart : RandomBoxMetaCSV duplicate RandomBoxName " + row.RandomBoxName);
    }
  }
  randomBoxDatas_ = std::move(boxes);
  return rows;
}

// A miss is logged and gives null, so callers must check before reading the box.
const RandomBoxData* RandomBoxMetaData::GetData(std::string_view boxName) const {
  auto it = randomBoxDatas_.find(std::string(boxName));
  if (it == randomBoxDatas_.end()) {
    Debugb::Warn("[RandomBox] No Data. || Name : " + std::string(boxName));
    return nullptr;
  }
  return &it->second;
}

// The first two texts speak of a full SP, 10000003 to 10000007 of MP reaching 10, 30, 50, 70 and
// 100, and the last two of an empty SP. Lookups go by these numbers, so changing an id makes Get
// return null for the old one.
HelperMetaData::HelperMetaData()
    : dictString_{{10000001, "SP가 가득 찼습니다. MP가 차오릅니다."},
                  {10000002, "SP가 가득인데 아무것도 안하나요!?"},
                  {10000003, "MP 10 달성 !!"},
                  {10000004, "MP 30 달성 !! "},
                  {10000005, "MP 50 달성 !!"},
                  {10000006, "MP 70 달성 !!"},
                  {10000007, "MP 100 달성 !! 이게 무슨 일이죠!?!?"},
                  {10000008, "SP가 없습니다."},
                  {10000009, "SP가 없다니까요!?!?"}} {}

const std::string* HelperMetaData::Get(int64_t id) const {
  auto it = dictString_.find(id);
  return it == dictString_.end() ? nullptr : &it->second;
}
