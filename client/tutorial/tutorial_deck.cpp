/*
 * Turns a comma-separated configuration value into cards: the text is cut and trimmed, and the
 * pieces go to the card data in their written order. A missing key gives an empty deck.
 */
#include "client/tutorial/tutorial_deck.h"

#include <string>

#include "client/data/card_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/text_trim.h"

std::vector<CardData> TutorialDeck::FromText(const CardMetaData& cards, std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // "1, 2,,3" yields "1", "2" and "3". After a trailing comma start equals the size, where substr
  // is still valid and gives an empty piece, which is dropped.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (const std::string_view trimmed = TrimBlanks(piece); !trimmed.empty()) pieces.emplace_back(trimmed);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return cards.ConvertCardIds(pieces);
}

std::vector<CardData> TutorialDeck::Read(const ConfigMetaData& config, const CardMetaData& cards, std::string_view key) {
  const std::optional<std::string> text = config.Get(key);
  return text ? FromText(cards, *text) : std::vector<CardData>{};
}
