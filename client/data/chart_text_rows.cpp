#include "client/data/chart_text_rows.h"

const std::vector<CsvColumn<CardMetaElement>>& CardMetaElement::CsvColumns() {
  using E = CardMetaElement;
  static const std::vector<CsvColumn<E>> columns = {
      CsvField<&E::used>("used"),
      CsvField<&E::num>("num"),
      CsvField<&E::name>("name"),
      CsvField<&E::cardKindType>("cardKindType"),
      CsvField<&E::cardCategory>("cardCategory"),
      CsvField<&E::cardStyle>("cardStyle"),
      CsvField<&E::desc>("desc"),
      CsvField<&E::descHelp>("descHelp"),
      CsvField<&E::grade>("grade"),
      CsvField<&E::level>("level"),
      CsvField<&E::actionPoint>("actionPoint"),
      CsvField<&E::credit>("credit"),
      CsvField<&E::raiseUp>("raiseUp"),
      CsvField<&E::power>("power"),
      CsvField<&E::skills>("skills"),
      CsvField<&E::fieldType>("fieldType"),
      CsvField<&E::firewallType>("firewallType"),
      CsvField<&E::slotSize>("slotSize"),
      CsvField<&E::modelPath>("modelPath"),
      CsvField<&E::effectId>("effectId"),
      CsvField<&E::thema>("thema"),
      CsvField<&E::story>("story"),
  };
  return columns;
}

const std::vector<CsvColumn<CharacterMetaElement>>& CharacterMetaElement::CsvColumns() {
  using E = CharacterMetaElement;
  static const std::vector<CsvColumn<E>> columns = {
      CsvField<&E::used>("used"),
      CsvField<&E::num>("num"),
      CsvField<&E::price>("price"),
      CsvField<&E::name>("name"),
      CsvField<&E::races>("races"),
      CsvField<&E::style>("style"),
      CsvField<&E::desc>("desc"),
      CsvField<&E::skills>("skills"),
      CsvField<&E::modelPath>("modelPath"),
      CsvField<&E::cardCoverPath>("cardCoverPath"),
      CsvField<&E::spriteName>("spriteName"),
      CsvField<&E::backColor>("backColor"),
      CsvField<&E::thema>("thema"),
  };
  return columns;
}

const std::vector<CsvColumn<ConfigMetaElement>>& ConfigMetaElement::CsvColumns() {
  static const std::vector<CsvColumn<ConfigMetaElement>> columns = {
      CsvField<&ConfigMetaElement::Id>("Id"),
      CsvField<&ConfigMetaElement::Value>("Value"),
  };
  return columns;
}
