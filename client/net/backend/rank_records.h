#pragma once
// The three rank tables, their cached rankings and the player's own "UserRank" row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class RankType : int32_t { None = 0, Total_All = 1, Total_Demon = 2, Total_Runner = 3 };

// "Total_All", "Total_Demon", "Total_Runner"; "None" for anything else.
std::string_view RankTypeName(RankType type);
// The type whose name is the title; None when no type has it.
RankType RankTypeFromName(std::string_view title);

struct RankElement {
  std::string nickname;
  std::string ClassType;
  int32_t score = 0;
  int32_t rank = 0;
};

class RankDB {
 public:
  std::string title;
  std::string uuid;
  std::string table;
  std::vector<RankElement> ranking;
  RankElement myRanking;

  void Add(RankElement element) { ranking.push_back(std::move(element)); }
  void SetMyRank(RankElement element) { myRanking = std::move(element); }
  void Clear() { ranking.clear(); }
};

struct UserRankDB {
  std::string ClassType;
  std::string RankType;
  int32_t Score = 0;
  std::string inDate;
};
