/*
 * Spells each store entry once as a compile-time string, so the code that writes a value and the
 * code that reads it cannot drift apart. Changing a text here abandons whatever is already saved
 * under the old one, and the reader then falls back to its default.
 */
#pragma once
// Every key the game keeps in the store, in one place so a typo cannot silently create a new key.
// The table in FirstRun.cpp gives the first-run value of each key that has one.

namespace keys {

// A missing entry reads as false and makes initData write the first-run values, so removing this
// one alone resets the scores and coins.
inline constexpr const char* kExsit = "exsit";
inline constexpr const char* kCoinsNum = "coinsnum";
inline constexpr const char* kHighScore = "highScore";
inline constexpr const char* kIsHighScore = "ishighscore";
inline constexpr const char* kIsEnable = "isEnable";
inline constexpr const char* kIsTwo = "isTwo";
inline constexpr const char* kWatchLevel = "watchLevel";
inline constexpr const char* kWatchScore = "watchScore";
inline constexpr const char* kGuan = "guan";
inline constexpr const char* kScore = "Score";
inline constexpr const char* kLastScore = "lastScore";
// BoardSave.h declares the same text as kChessDataKey; the migration writes through this name and
// ChessCore reads through that one, so both must stay equal.
inline constexpr const char* kChessData = "chessdata";
inline constexpr const char* kTotalPlayNum = "totalplaynum";
inline constexpr const char* kNewScore = "newscore";
inline constexpr const char* kBestStage = "bestStage";
// Takes one stage number. recordPassedStage fills in the stage being entered, not the one just
// passed.
inline constexpr const char* kStageHighestFormat = "qk_tessaly_highest_%d";
inline constexpr const char* kRankPercent = "rankpercent";
inline constexpr const char* kSoundSwitch = "soundswitch";
inline constexpr const char* kMusicSwitch = "musicswitch";
inline constexpr const char* kTutorialStage = "tutorialstage";
inline constexpr const char* kNewTeacher1 = "newteacher1";
// Leftover counts here and under kReplay are added to the coins at start and then zeroed: 3 with
// 20 coins becomes 0 with 23.
inline constexpr const char* kMagic = "magic";
inline constexpr const char* kReplay = "replay";
// Takes a cell index from 0 to 99.
inline constexpr const char* kLegacyCellFormat = "zaru%d";
inline constexpr const char* kStageComple = "stagecomple";
inline constexpr const char* kNumOfTimes = "numoftimes";
inline constexpr const char* kDateTime = "datetime";
inline constexpr const char* kIrateForMe37 = "irateforme37";
inline constexpr const char* kIsBuy = "isbuy";
inline constexpr const char* kStoreBuyPrefix = "storebuy";
inline constexpr const char* kExchangeNum = "exchangenum";
inline constexpr const char* kFirstPause = "FirstPause";
inline constexpr const char* kYeye = "yeye";
inline constexpr const char* kKtIsEnabled = "ktisenabled";
inline constexpr const char* kKtNews = "ktnews";
inline constexpr const char* kRated = "qk_trelm_rate";
inline constexpr const char* kAdViewIdKey = "adviewidkey";
inline constexpr const char* kRecommendLimitTime = "recommend-limittime1";
inline constexpr const char* kRecommendRemoveTime = "recommend-removetime";

}  // namespace keys
