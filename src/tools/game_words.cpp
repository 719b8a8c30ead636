#include "tools/game_words.h"

#include <string>

#include "files/folder_names.h"

namespace lp::tools {

std::optional<Game> parseGameName(std::string_view text) {
  for (Game game : kAllGames)
    if (sameIgnoringCase(text, gameName(game))) return game;
  return std::nullopt;
}

std::string_view gameName(Game game) { return profileOf(game).words.command; }

std::string gameNameList() {
  return std::string(gameName(Game::Canadian)) + ", " + std::string(gameName(Game::PowerBall)) + " or " +
         std::string(gameName(Game::Texas));
}

std::string_view extraColumnName(Game game) { return profileOf(game).words.extraKey; }
std::string_view extraBallName(Game game) { return profileOf(game).words.extraName; }

std::vector<std::string> drawColumnNames(Game game) {
  const GameProfile& profile = profileOf(game);
  std::vector<std::string> names;
  for (int i = 1; i <= profile.mainCount; ++i) names.push_back(std::string("n").append(std::to_string(i)));
  if (profile.extraColumn != 0) names.emplace_back(extraColumnName(game));
  return names;
}

std::string historyFilesText() {
  std::string text = "The histories, by the set of games (--games, LOTTOPICK_GAMES):\n";
  for (const Game game : kMenuOrder) {
    const std::string_view classic = profileOf(GameSet::Classic, game).loadName;
    const std::string_view today = profileOf(GameSet::Today, game).loadName;
    std::string line = "  " + std::string(gameName(game));
    line.resize(13, ' ');
    line.append(classic);
    if (classic == today) line.append(" (classic and today)");
    else line.append(" (classic), ").append(today).append(" (today)");
    text += line + "\n";
  }
  return text;
}

}  // namespace lp::tools
