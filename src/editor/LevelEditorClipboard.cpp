// Cut, copy, paste and duplicate. The clipboard holds level records as the
// level file writes them, one a line, so that a group can be pasted into any
// level, and written or read in a text editor; a whole level file pasted
// gives its objects (its name and player record are left alone).
#include "editor/LevelEditor.h"

#include "engine/Clipboard.h"
#include "engine/Error.h"
#include "engine/Translate.h"
#include "play/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool isRecordKeyword(const std::string &token) {
  return token == "Platform" || token == "Civilian" || token == "Enemy" || token == "Boss" ||
         token == "HealthPack";
}

} // namespace

std::string LevelEditor::selectionText() const {
  std::ostringstream out;
  for (const Entry &entry : selectedEntries())
    if (entry.group != Group::Player) writeRecord(out, describe(entry.group, entry.index));
  return out.str();
}

bool LevelEditor::recordsFromText(const std::string &text, std::vector<LevelRecord> &records,
                                  std::string &why) {
  std::istringstream first(text);
  std::string token;
  first >> token;
  // Bare records, with or without a player record before them, are read as
  // the body of a level: the lines it lacks go before them.
  const std::string before = isRecordKeyword(token) ? "Clipboard\nPlayer 0 0\n"
                             : token == "Player"    ? "Clipboard\n"
                                                    : "";
  std::istringstream in(before + text);
  // A paste is one undo step kept in memory: far fewer objects than a level
  // file may hold (more are refused, as any other stop is).
  LevelLimits limits;
  limits.records = largestPaste;
  LevelData level = readLevel(in, limits);
  if (level.report.stoppedEarly) {
    const int added = static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const int line = level.report.line - added;
    why = Zeni::fill(Zeni::tr("reading stopped at line {0}, column {1}, at {2} ({3})"),
                     {std::to_string(line), std::to_string(level.report.column),
                      Zeni::quoted(level.report.token.substr(0, 40)), level.report.reason});
    return false;
  }
  if (level.records.empty()) {
    why = Zeni::tr("it holds no level records");
    return false;
  }
  records = std::move(level.records);
  return true;
}

bool LevelEditor::copySelection() {
  const std::string text = selectionText();
  if (text.empty()) {
    notify(Zeni::tr("Nothing is selected: click an object, Shift+drag a band or press Ctrl+A."), false);
    return false;
  }
  if (!Zeni::set_clipboard_text(text)) {
    notify(Zeni::tr("The clipboard refused the objects."), true);
    return false;
  }
  std::size_t count = 0;
  for (const char c : text) count += c == '\n';
  notify(Zeni::fill(Zeni::trn("Copied {0} object.", "Copied {0} objects.", count), {std::to_string(count)}),
         false);
  return true;
}

bool LevelEditor::cutSelection() {
  return copySelection() && deleteSelection();
}

bool LevelEditor::paste() {
  std::vector<LevelRecord> records;
  std::string why;
  if (!recordsFromText(Zeni::clipboard_text(), records, why)) {
    notify(
        Zeni::fill(Zeni::tr("Nothing was pasted: the clipboard's text is not level objects ({0})."), {why}),
        true);
    return false;
  }
  // The group keeps its shape; the centre of its box goes to the pointer.
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const LevelRecord &r : records) {
    const float w = r.keyword == "Platform" ? std::fabs(r.size.x) / 2.0f : 0.0f;
    const float h = r.keyword == "Platform" ? std::fabs(r.size.y) / 2.0f : 0.0f;
    left = std::fmin(left, r.position.x - w);
    right = std::fmax(right, r.position.x + w);
    top = std::fmin(top, r.position.y - h);
    bottom = std::fmax(bottom, r.position.y + h);
  }
  Vector2 offset = lastPointerWorld - Vector2((left + right) / 2.0f, (top + bottom) / 2.0f);
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) offset = Vector2(0.0f, 0.0f);
  offset = snapDelta(Vector2(left, top), offset);

  const unsigned gesture = beginGesture();
  std::vector<GameObject *> pasted;
  for (LevelRecord &record : records) {
    record.position = record.position + offset;
    Edit edit;
    edit.kind = Edit::Kind::Insert;
    edit.group = record.keyword == "Platform"     ? Group::Platforms
                 : record.keyword == "HealthPack" ? Group::HealthPacks
                                                  : Group::Characters;
    edit.index = listSize(edit.group);
    edit.gesture = gesture;
    edit.after = record;
    const Group group = edit.group;
    if (!applyEdit(std::move(edit))) break;
    pasted.push_back(objectAt({group, listSize(group) - 1}));
  }
  selected_.clear();
  for (GameObject *object : pasted) selected_.insert(object);
  notify(Zeni::fill(Zeni::trn("Pasted {0} object.", "Pasted {0} objects.", pasted.size()),
                    {std::to_string(pasted.size())}),
         false);
  return true;
}

bool LevelEditor::duplicateSelection() {
  if (selectedEntries().empty()) return false;
  const unsigned gesture = beginGesture();
  if (!copySelectionInPlace(gesture, nullptr)) return false;
  // One grid step right and down, so that the copies are seen apart.
  const float step = static_cast<float>(gridSize);
  moveEntries(selectedEntries(), Vector2(step, step), gesture);
  return true;
}
