/*
 * Describes how the three tab-separated row types map to named columns. Each CsvColumns returns
 * one table whose entries join a column name to a reader and a writer, so loading and saving share
 * a single description. The order of the entries is the file's column order.
 */
#include "client/data/chart_text_rows.h"

namespace {

// A column of the card row that is a field of its card record.
template <auto Member>
CsvColumn<CardMetaElement> CardField(std::string_view name) {
  // The row nests its record, so both lambdas go through r.card. They capture nothing, as the
  // member is fixed by the template argument, and the reader passes on the result of FromText.
  return {name, [](CardMetaElement& r, std::string_view text) { return csv_detail::FromText(text, r.card.*Member); },
          [](const CardMetaElement& r) { return csv_detail::ToText(r.card.*Member); }};
}

}  // namespace

const std::vector<CsvColumn<CardMetaElement>>& CardMetaElement::CsvColumns() {
  using C = CardData;
  // Built on the first call and shared by later ones, so the returned reference outlives the call.
  // descHelp belongs to the row, not the card, and so uses CsvField.
  static const std::vector<CsvColumn<CardMetaElement>> columns = {
      CardField<&C::used>("used"),
      CardField<&C::num>("num"),
      CardField<&C::name>("name"),
      CardField<&C::cardKindType>("cardKindType"),
      CardField<&C::cardCategory>("cardCategory"),
      CardField<&C::cardStyle>("cardStyle"),
      CardField<&C::desc>("desc"),
      CsvField<&CardMetaElement::descHelp>("descHelp"),
      CardField<&C::grade>("grade"),
      CardField<&C::level>("level"),
      CardField<&C::actionPoint>("actionPoint"),
      CardField<&C::credit>("credit"),
      CardField<&C::raiseUp>("raiseUp"),
      CardField<&C::power>("power"),
      CardField<&C::skills>("skills"),
      CardField<&C::fieldType>("fieldType"),
      CardField<&C::firewallType>("firewallType"),
      CardField<&C::slotSize>("slotSize"),
      CardField<&C::modelPath>("modelPath"),
      CardField<&C::effectId>("effectId"),
      CardField<&C::thema>("thema"),
      CardField<&C::story>("story"),
  };
  return columns;
}

const std::vector<CsvColumn<CharacterMetaElement>>& CharacterMetaElement::CsvColumns() {
  using E = CharacterMetaElement;
  // A new field needs an entry here to be read from the text, and a line in ConvertElement to
  // reach CharacterData.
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
  // Value is a text column whatever it holds; no number is parsed at this stage.
  static const std::vector<CsvColumn<ConfigMetaElement>> columns = {
      CsvField<&ConfigMetaElement::Id>("Id"),
      CsvField<&ConfigMetaElement::Value>("Value"),
  };
  return columns;
}
