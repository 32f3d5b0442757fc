/*
 * Builds display strings from shop items, boxes and stamps. The price and bonus texts share
 * Thousands for their separators, words such as FREE and OPEN come from the string table, and
 * currency and grade icons are sprite tags placed in the text.
 */
#include "client/shop/shop_texts.h"

#include <chrono>
#include <cstdio>

#include "client/data/const.h"
#include "client/data/small_meta_data.h"
#include "client/data/str_meta.h"

namespace ShopTexts {

std::string Thousands(int64_t value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits left are a multiple of three. For 12345 that happens at i =
    // 2, with three left, giving 12,345; i > 0 keeps 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string Format(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search resumes after the inserted text, so an argument holding its own mark does not
    // loop forever. A later mark inside an earlier argument is still replaced on its own pass.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

std::string ItemName(const ShopData& item) {
  if (item.itemCategory == ItemCategory::Daily) return item.name + " x" + std::to_string(item.amount);
  return StrMeta::Get(std::to_string(item.num));
}

std::string PriceText(const ShopData& item) {
  if (item.price <= 0) return StrMeta::Get("FREE");
  // Every price type other than Dia gets the coin tag.
  const std::string_view tag = item.priceType == PriceType::Dia ? Const::TEXT_SPRITE_DIA : Const::TEXT_SPRITE_COIN;
  return std::string(tag) + Thousands(item.price);
}

// Whole-number division drops the remainder: an amount of 55 shows + 5.
std::string BonusText(const ShopData& item) { return "+ " + Thousands(static_cast<int64_t>(item.amount) / 10); }

std::string BoxPriceText(int32_t price) {
  if (price <= 0) return StrMeta::Get("OPEN");
  return std::string(Const::TEXT_SPRITE_DIA) + " " + Thousands(price);
}

// Legendary cards are not counted: 10 common, 3 rare and 1 epic show x14.
std::string BoxCountText(const RandomBoxData& box) { return "x" + std::to_string(box.Common + box.Rare + box.Epic); }

std::string BoxIncludeText(const RandomBoxData& box) {
  return std::string(Const::TEXT_SPRITE_RARE) + std::to_string(box.Rare) + " " + std::string(Const::TEXT_SPRITE_EPIC) +
         std::to_string(box.Epic) + " " + std::string(Const::TEXT_SPRITE_LEGENDARY) + " ??";
}

std::string NoticeDate(const std::string& postingDate, int offset) {
  const auto at = Const::ParseTimeStamp(postingDate);
  if (!at) return "";
  using namespace std::chrono;
  // The offset is added before cutting to whole days, so the date is the local one: 20:00 UTC on 4
  // July with an offset of 32400 seconds is 5 July.
  const year_month_day date{floor<days>(*at + seconds(offset))};
  char text[32];
  std::snprintf(text, sizeof text, "%02u 월 %02u 일", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace ShopTexts
