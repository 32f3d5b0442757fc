/*
 * Carries out the lobby's purchases against the account. The paths share busy_, which admits one
 * at a time and must be released on every outcome. Most follow one course: check, spend through
 * the account, then change the local record and write it, with a copy kept to undo the change if
 * the write fails. BuyPreset and BuyCharacter give their early refusals through done, while the
 * others return them and use done for the later outcome.
 */
#include "client/lobby/lobby_purchases.h"

#include <memory>

#include "client/data/account_data.h"
#include "client/data/account_writer.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/shop_meta_data.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/data/const.h"

// Gives -1 when the shop has no row for the configured id; BuyPreset takes a negative price as not
// for sale.
int32_t LobbyPurchases::PresetPrice() const {
  const ShopData* row = meta_.Shop->Get(meta_.Config->GetLong("DECK_PRESET_ID"));
  return row ? row->price : -1;
}

// A writer set on this object takes precedence over the account's own.
IAccountWriter* LobbyPurchases::Writer() const { return writer_ ? writer_ : account_.Writer(); }

void LobbyPurchases::RefundDia(int32_t freeSpent, int32_t costSpent) {
  // The local record is the truth; the next successful user write carries the refund.
  account_.user().Inventory.ReCallDiamond(DiamondSpend{freeSpent, costSpent});
  // The inventory is corrected first, and the account's diamond figure is then taken from it so
  // the two agree.
  account_.SetDia(account_.user().Inventory.GetDiamond());
  account_.UpdateUserDB();
}

// Expects the diamonds to be spent and the record already changed in memory; it only writes that
// record. On failure undo puts the caller's change back and both parts of the payment are
// returned.
void LobbyPurchases::WriteCharacterOrRefund(int64_t characterId, int32_t freeSpent, int32_t costSpent,
                                            std::function<void()> undo, Done done) {
  NetworkBE::CharacterDB* record = account_.GetMyCharacterDB(characterId);
  auto finish = [this, freeSpent, costSpent, undo = std::move(undo), done = std::move(done)](bool ok, const std::string&) {
    // The flag is released before done runs, so the callback may start another purchase.
    busy_ = false;
    if (!ok) {
      undo();
      RefundDia(freeSpent, costSpent);
    }
    if (done) done(ok ? Result::Done : Result::WriteFailed);
  };
  IAccountWriter* writer = Writer();
  // With no record or no writer nothing can be saved, so the failure path runs at once and the
  // payment is still returned.
  if (!record || !writer) {
    finish(false, "");
    return;
  }
  writer->UpdateCharacterDB(*record, finish);
}

// The refusals call done without testing it, so the caller must pass a callable one.
void LobbyPurchases::BuyPreset(int index, Done done) {
  if (busy_) return done(Result::Busy);
  if (index < 0 || index >= Const::MAX_PRESET_COUNT) return done(Result::NotForSale);
  if (deck_.IsPresetOwned(index)) return done(Result::AlreadyOwned);
  const int32_t price = PresetPrice();
  if (price < 0) return done(Result::NotForSale);
  // Tested before busy_ is set, so this refusal has no flag to release.
  if (account_.SpendMustWait(price)) return done(Result::Busy);
  const int64_t characterId = deck_.CurrentCharacterId();
  NetworkBE::CharacterDB* record = account_.GetMyCharacterDB(characterId);
  if (!record) return done(Result::NotForSale);
  auto& inv = account_.user().Inventory;
  // The balances before the spend let the last callback given to UseDia work out what was taken of
  // each kind. If FreeDiamond goes from 30 to 0 and CostDiamond from 100 to 80, spent holds 30 and
  // 20, and a refund returns that same split. It must be filled before the result callback reads
  // it.
  const int32_t free0 = inv.FreeDiamond, cost0 = inv.CostDiamond;
  busy_ = true;
  auto spent = std::make_shared<std::pair<int32_t, int32_t>>();
  const bool taken = account_.UseDia(price, [this, index, characterId, spent, done](bool ok) {
    if (!ok) {
      busy_ = false;
      return done(Result::NotEnoughDia);
    }
    // Everything UnlockPreset may touch is copied first: the character's decks in the model, the
    // selected preset and the record's Decks. The undo restores all three, so model and record
    // stay in step.
    const int character = deck_.SelectCharacterIndex();
    const int prevPreset = deck_.CurrentPresetIndex();
    CharacterDeckData before = deck_.CopyCharacter(character);
    NetworkBE::CharacterDB* rec = account_.GetMyCharacterDB(characterId);
    const std::vector<CharacterDeckDB> decksBefore = rec ? rec->Decks : std::vector<CharacterDeckDB>{};
    deck_.UnlockPreset(index);
    WriteCharacterOrRefund(characterId, spent->first, spent->second, [this, character, prevPreset, before, characterId, decksBefore] {
      deck_.RestoreCharacter(character, before);
      deck_.SetCurrentPresetIndex(prevPreset);
      if (auto* r = account_.GetMyCharacterDB(characterId)) r->Decks = decksBefore;
    }, done);
  }, [&inv, free0, cost0, spent] { *spent = {free0 - inv.FreeDiamond, cost0 - inv.CostDiamond}; });
  if (!taken) {
    busy_ = false;
  }
}

// As in BuyPreset, done must be callable. The price comes from the character now selected, and its
// id is kept so that a later change of selection does not redirect the purchase.
void LobbyPurchases::BuyCharacter(Done done) {
  if (busy_) return done(Result::Busy);
  const CharacterData* row = deck_.CurrentCharacterRow();
  if (!row) return done(Result::NotForSale);
  if (row->used == UsedState::FALSE) return done(Result::NotForSale);
  const int64_t characterId = row->num;
  NetworkBE::CharacterDB* record = account_.GetMyCharacterDB(characterId);
  if (!record) return done(Result::NotForSale);
  if (record->IsBuy) return done(Result::AlreadyOwned);
  if (account_.SpendMustWait(row->price)) return done(Result::Busy);
  auto& inv = account_.user().Inventory;
  const int32_t free0 = inv.FreeDiamond, cost0 = inv.CostDiamond;
  busy_ = true;
  auto spent = std::make_shared<std::pair<int32_t, int32_t>>();
  const bool taken = account_.UseDia(row->price, [this, characterId, spent, done](bool ok) {
    if (!ok) {
      busy_ = false;
      return done(Result::NotEnoughDia);
    }
    // The record is looked up again by id rather than through the pointer taken before the spend.
    NetworkBE::CharacterDB* rec = account_.GetMyCharacterDB(characterId);
    if (rec) rec->IsBuy = true;
    WriteCharacterOrRefund(characterId, spent->first, spent->second, [this, characterId] {
      if (auto* r = account_.GetMyCharacterDB(characterId)) r->IsBuy = false;
    }, done);
  }, [&inv, free0, cost0, spent] { *spent = {free0 - inv.FreeDiamond, cost0 - inv.CostDiamond}; });
  if (!taken) {
    busy_ = false;
  }
}

// A returned Done means only that the coin spend was accepted; the final result comes through
// done.
LobbyPurchases::Result LobbyPurchases::CardLevelUp(int64_t cardId, Done done) {
  const CardData* row = meta_.Card->GetDefaultCard(cardId);
  CardDB* owned = account_.GetMyCardDB(cardId);
  if (!row || !owned) return Result::NotForSale;
  CardData card = *row;
  if (meta_.Level->IsCardMaxLevel(card)) return Result::AtMax;
  if (busy_) return Result::Busy;
  if (!meta_.Level->CanLevelUp(card)) return Result::NotEnoughExp;
  const int32_t gold = meta_.Level->GetNeedLevelUpGold(card);
  if (account_.SpendMustWait(gold)) return Result::Busy;
  busy_ = true;
  const bool taken = account_.UseCoin(gold, [this, cardId, done](bool ok) {
    busy_ = false;
    if (!ok) {
      if (done) done(Result::WriteFailed);
      return;
    }
    CardDB* c = account_.GetMyCardDB(cardId);
    const CardData* r = meta_.Card->GetDefaultCard(cardId);
    if (c && r) {
      // The level stops at MAX_CARD_LEVEL even if it changed between the check and this callback.
      c->Level.Level = std::min(c->Level.Level + 1, Const::MAX_CARD_LEVEL);
      CardData levelled = *r;
      const int32_t reward = meta_.Level->GetLevelUpReward(levelled);
      // A Thema card gives the reward to the character its thema names as well; the account
      // receives the same amount for any card.
      if (r->cardKindType == CardKindType::Thema)
        if (const CharacterData* owner = meta_.Character->GetCharacter(r->thema)) account_.CharcaterExpUp(*owner, reward);
      account_.AccountExpUp(reward);
      // Level, experience and level check come before UpdateUserDB so that this write can carry
      // them together.
      account_.LevelCheck();
      account_.UpdateUserDB();
    }
    if (done) done(Result::Done);
  });
  if (!taken) {
    busy_ = false;
    return Result::NotEnoughCoin;
  }
  return Result::Done;
}

LobbyPurchases::Result LobbyPurchases::Exchange(int64_t cardId, const CardExchange& exchange, int32_t goldFee, Done done) {
  if (exchange.amount <= 0) return Result::NoExchangeAmount;
  if (exchange.Dia() <= 0) return Result::NoExchangeDia;
  if (account_.SpendMustWait(goldFee)) return Result::Busy;
  if (!account_.CanUseCoin(goldFee)) return Result::NotEnoughCoin;
  if (busy_) return Result::Busy;
  CardDB* owned = account_.GetMyCardDB(cardId);
  if (!owned) return Result::NotForSale;
  const int64_t before = owned->Level.Exp;
  // Experience never goes below zero: 30 with an amount of 50 leaves 0. The undo sets the old
  // value rather than adding the amount back, which would give 50 here.
  const int64_t after = before - exchange.amount < 0 ? 0 : before - exchange.amount;
  const int32_t dia = static_cast<int32_t>(exchange.Dia());
  busy_ = true;
  // The first function applies the exchange and the second reverses it step by step; a change to
  // one needs its counterpart in the other.
  account_.ApplyUserChange(
      [cardId, after, goldFee, dia](UserDB& u) {
        for (auto& c : u.Cards)
          if (c.CardId == cardId) c.Level.Exp = after;
        u.Inventory.RemoveCoin(goldFee);
        u.Inventory.AddDiamond(dia, true);
      },
      [cardId, before, goldFee, dia](UserDB& u) {
        for (auto& c : u.Cards)
          if (c.CardId == cardId) c.Level.Exp = before;
        u.Inventory.AddCoin(goldFee);
        u.Inventory.RemoveDiamond(dia, true);
      },
      [this, done](bool ok) {
        busy_ = false;
        if (done) done(ok ? Result::Done : Result::WriteFailed);
      });
  return Result::Done;
}

LobbyPurchases::Result LobbyPurchases::SkillUpgrade(int64_t characterId, int skillIndex, int32_t price, int32_t needPoint,
                                                    Done done) {
  NetworkBE::CharacterDB* record = account_.GetMyCharacterDB(characterId);
  if (!record || skillIndex < 0 || skillIndex >= static_cast<int>(record->Skills.size())) return Result::NotForSale;
  if (record->Skills[static_cast<size_t>(skillIndex)].Level.Level >= Const::MAX_CARD_LEVEL) return Result::AtMax;
  if (busy_) return Result::Busy;
  // UsedSkillPoint acts as the balance of points to spend: it must cover needPoint, an upgrade
  // lowers it and SkillReset raises it.
  if (record->UsedSkillPoint < needPoint) return Result::NotEnoughPoint;
  if (account_.SpendMustWait(price)) return Result::Busy;
  busy_ = true;
  const bool taken = account_.UseCoin(price, [this, characterId, skillIndex, needPoint, price, done](bool ok) {
    if (!ok) {
      busy_ = false;
      if (done) done(Result::WriteFailed);
      return;
    }
    NetworkBE::CharacterDB* rec = account_.GetMyCharacterDB(characterId);
    IAccountWriter* writer = Writer();
    // The coins are already paid at this point, so they are given back before the failure is
    // reported.
    if (!rec || !writer) {
      busy_ = false;
      account_.AddCoin(price, nullptr);
      if (done) done(Result::WriteFailed);
      return;
    }
    // A copy of the whole record lets a failed write restore points and skill level together.
    const NetworkBE::CharacterDB before = *rec;
    rec->UsedSkillPoint -= needPoint;
    rec->Skills[static_cast<size_t>(skillIndex)].Level.Level += 1;
    writer->UpdateCharacterDB(*rec, [this, characterId, before, price, done](bool written, const std::string&) {
      busy_ = false;
      if (!written) {
        if (auto* r = account_.GetMyCharacterDB(characterId)) *r = before;
        account_.AddCoin(price, nullptr);
      }
      if (done) done(written ? Result::Done : Result::WriteFailed);
    });
  });
  if (!taken) {
    busy_ = false;
    return Result::NotEnoughCoin;
  }
  return Result::Done;
}

// Returns each skill to level 1 and gives back its points for a price in diamonds. The new record
// goes through WriteCharacterOrRefund, which also releases busy_.
LobbyPurchases::Result LobbyPurchases::SkillReset(int64_t characterId, int32_t diaPrice, Done done) {
  NetworkBE::CharacterDB* record = account_.GetMyCharacterDB(characterId);
  if (!record) return Result::NotForSale;
  if (busy_) return Result::Busy;
  if (account_.SpendMustWait(diaPrice)) return Result::Busy;
  if (!account_.CanUseDia(diaPrice)) return Result::NotEnoughDia;
  auto& inv = account_.user().Inventory;
  const int32_t free0 = inv.FreeDiamond, cost0 = inv.CostDiamond;
  busy_ = true;
  auto spent = std::make_shared<std::pair<int32_t, int32_t>>();
  const bool taken = account_.UseDia(diaPrice, [this, characterId, spent, done](bool ok) {
    if (!ok) {
      busy_ = false;
      if (done) done(Result::WriteFailed);
      return;
    }
    NetworkBE::CharacterDB* rec = account_.GetMyCharacterDB(characterId);
    // No record is left to change or restore, so the refund is made directly.
    if (!rec) {
      busy_ = false;
      RefundDia(spent->first, spent->second);
      if (done) done(Result::WriteFailed);
      return;
    }
    const NetworkBE::CharacterDB before = *rec;
    // Each level above 1 returns one point: skills at levels 4, 1 and 2 give 3 + 0 + 1 = 4.
    int32_t returned = 0;
    for (auto& skill : rec->Skills) {
      if (skill.Level.Level > 1) returned += skill.Level.Level - 1;
      skill.Level.Level = 1;
      skill.Level.Exp = 1;
    }
    rec->UsedSkillPoint += returned;
    WriteCharacterOrRefund(characterId, spent->first, spent->second, [this, characterId, before] {
      if (auto* r = account_.GetMyCharacterDB(characterId)) *r = before;
    }, done);
  }, [&inv, free0, cost0, spent] { *spent = {free0 - inv.FreeDiamond, cost0 - inv.CostDiamond}; });
  if (!taken) {
    busy_ = false;
    return Result::NotEnoughDia;
  }
  return Result::Done;
}
