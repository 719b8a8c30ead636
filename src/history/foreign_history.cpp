#include "history/foreign_history.h"

#include <strings.h>

#include <string_view>

#include "files/file_identity.h"
#include "files/file_replace.h"
#include "files/folder_names.h"

namespace lp {

namespace {
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view lastPart(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

ForeignHistory foreignHistoryOf(Game game) {
  const GameProfile& own = profileOf(game);
  const std::string entry = resolveName(own.loadName);
  if (!entryIdentityAt(entry).exists) return {};
  // A link's end named as another form's history is that history, in whatever folder.
  const std::string end = followLinks(entry).path;
  for (const GameProfile& form : allForms()) {
    if (form.loadName.empty() || sameName(form.loadName, own.loadName)) continue;
    if (sameName(lastPart(end), form.loadName)) return {entry, end, &form};
    if (namesFolderEntry(entry, form.loadName)) return {entry, resolveName(form.loadName), &form};
  }
  return {};
}

std::string foreignHistoryText(const ForeignHistory& found, Game game) {
  const GameProfile& own = profileOf(game);
  return found.history + " leads to " + found.other + ", the history of " +
         std::string(found.form->words.command) + " " + std::string(found.form->words.shape) + ", not " +
         std::string(own.words.shape);
}

}  // namespace lp
