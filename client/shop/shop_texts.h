#pragma once
// The texts the shop's screens show: item names, prices with their currency tag, the dia
// bonus, the box popup's lines and the notice dates.
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/shop_data.h"

struct RandomBoxData;

namespace ShopTexts {

// 12345 -> "12,345".
std::string Thousands(int64_t value);
// "{0}", "{1}"... replaced by the arguments in order.
std::string Format(std::string text, const std::vector<std::string>& args);
// "{name} x{amount}" for a daily offer, else the string-table text of the item's id.
std::string ItemName(const ShopData& item);
// "FREE" for a price of 0 or less, else the currency tag and the price with separators.
std::string PriceText(const ShopData& item);
// "+ {amount / 10}" of a dia item.
std::string BonusText(const ShopData& item);
// The box popup: "OPEN" or "<dia> 1,500"; "x{cards}"; the grades it may hold.
std::string BoxPriceText(int32_t price);
std::string BoxCountText(const RandomBoxData& box);
std::string BoxIncludeText(const RandomBoxData& box);
// "07 월 05 일" of a stamp in local time (empty when unreadable).
std::string NoticeDate(const std::string& postingDate, int localOffsetSeconds);

}  // namespace ShopTexts
