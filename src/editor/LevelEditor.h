// The level editor: a game state holding one level (the player's start, the
// platforms, the characters, the health packs) seen through a movable,
// zoomable view and edited with the mouse and keyboard. World units are
// pixels, y down, positions are centres; times are seconds. The editor owns
// every object of its level and its ground; it saves the level when it goes.
//
// Every change of the level goes through applyEdit, which keeps the undo
// history and counts revisions, so whatever depends on the level's objects
// (the modified flag, undo, a hit-test index) can never miss one.
//
// The definitions are split by idea: LevelEditor.cpp (life: open, leave,
// other levels, test-play), LevelEditorLoad.cpp (reading and findings),
// LevelEditorSave.cpp (saving and recovery), LevelEditorIndex.cpp (the
// object index), LevelEditorView.cpp (view maths, scrolling),
// LevelEditorInput.cpp (key and button mapping, F1 help),
// LevelEditorGestures.cpp (add, grab, copy, stretch, delete),
// LevelEditorUndo.cpp (the edit funnel and undo), LevelEditorSelection.cpp
// (the selection and the rubber band), LevelEditorRender.cpp (backdrop and
// drawing).
#pragma once

#include "characters/Player.h"
#include "editor/EditorNotices.h"
#include "editor/FrameClock.h"
#include "engine/Coordinate.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Quadrilateral.h"
#include "engine/Text_Field.h"
#include "engine/Video.h"
#include "play/LevelFile.h"
#include "play/LevelScene.h"
#include "play/PlayOutcome.h"
#include "world/Box.h"
#include "world/GameObject.h"
#include "world/HealthPack.h"
#include "world/Platform.h"
#include "world/SpatialGrid.h"
#include "world/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class EditorHistories;

class LevelEditor : public Zeni::Gamestate_Base {
public:
  std::string fileName;
  std::string levelName;
  std::unique_ptr<Player> player;
  std::vector<std::unique_ptr<Platform>> platforms;
  std::vector<std::unique_ptr<Player>> characters;
  std::vector<std::unique_ptr<HealthPack>> healthPacks;
  Vector2 viewUpperLeft{0.0f, 0.0f};
  Vector2 viewLowerRight{800.0f, 600.0f};
  Zeni::Quadrilateral<Zeni::Vertex2f_Texture> lowerBackground;
  Zeni::Quadrilateral<Zeni::Vertex2f_Texture> upperBackground;
  std::unique_ptr<Platform> ground;
  // The level's backdrop pictures, music and signs (its side file), shown as
  // the game shows them; the editor does not change them.
  LevelScene scene;
  float scrollTime = 0.0f;
  bool ctrlHeld = false;
  // The new platform following the pointer; always the last of platforms.
  Platform *stretching = nullptr;
  Zeni::Point2f lastPointerScreen{0.0f, 0.0f};
  Vector2 lastPointerWorld{0.0f, 0.0f};
  bool panning = false;
  bool buttonDown = false;
  // The grabbed object and the character whose body it is. Both are cleared
  // before the object they refer to is destroyed.
  GameObject *dragTarget = nullptr;
  Player *dragCharacter = nullptr;
  bool scrollLeft = false;
  bool scrollRight = false;
  bool scrollUp = false;
  bool scrollDown = false;
  std::string tool = "Platform";
  // The tool (key S) with which a drag on empty space draws a rubber band.
  static constexpr const char *selectTool = "Select";
  // Set when something other than a regular file stands where the level
  // file belongs (a FIFO, a device, a folder, an unreadable file): why. The
  // editor then never saves over it; saves go to the recovery folder.
  std::string saveRefused;
  // The keys are shown over the view (F1).
  bool helpShown = false;
  // The level differs from what was last saved (or read).
  bool modified = false;

  // The previous logic step's time, one value for every editor of a run: the
  // title menu lends its own to each editor pushed over it.
  std::shared_ptr<FrameClock> editorClock = std::make_shared<FrameClock>();
  // Where leaving tells what its save ended with, for the title menu to show
  // ("Saved", or why not and where the edits are); none by default.
  std::shared_ptr<EditorNotices> leavingNotices;

  static constexpr int firstLevel = 1;
  static constexpr int lastLevel = 3;

  // Which list an edit acts on; Player is the player's start (index 0).
  enum class Group { Player, Platforms, Characters, HealthPacks };
  // One change of the level: an object put into a list at index (Insert),
  // taken out of it (Erase), or moved or reshaped in place (Change). The
  // objects are described as level records: keyword, position, size and
  // texture. Edits of one gesture (a press, its drag and its release) are
  // undone and redone together; gesture 0 starts a gesture of its own.
  struct Edit {
    enum class Kind { Insert, Erase, Change };
    Kind kind = Kind::Change;
    Group group = Group::Platforms;
    std::size_t index = 0;
    LevelRecord before; // Erase and Change
    LevelRecord after;  // Insert and Change
    unsigned gesture = 0;
  };

  // One level's undo history, kept while the game runs: across Page Up and
  // Page Down, and (through the title menu's store) across visits to the
  // editor. It comes back when the level reads as it was left.
  struct History {
    std::vector<Edit> done, undone;
    unsigned gesture = 0; // the last gesture number used
    std::string text;     // the level as it was left
  };
  // Uses store (the title menu's, which lasts the run) for the histories,
  // taking up the one of the level open now if it has one.
  void shareHistories(std::shared_ptr<EditorHistories> store);

  // Reads the level's file (the player's copy when there is one, else the
  // shipped level); a missing or unreadable file gives an empty level with
  // the player at the origin. What reading and the level checks found is
  // shown over the view.
  explicit LevelEditor(int levelNumber);
  // Edits a level file that is not the campaign's (the player's own, a
  // pack's, one given by name); saves go back to it, and its scene is the
  // one beside it.
  explicit LevelEditor(const std::string &levelFile);
  // Saves, then destroys the level.
  ~LevelEditor() override;

  void perform_logic() override;
  void render() override;
  void on_key(const Zeni::Key_Event &event) override;
  void on_mouse_motion(const Zeni::Mouse_Motion_Event &event) override;
  void on_mouse_button(const Zeni::Mouse_Button_Event &event) override;
  // The state over the editor (its trial of the level) takes the releases
  // of what is held now.
  void on_covered() override;
  // Back from a trial, the editor says how it ended ("Won", "Lost", "Left").
  void on_uncovered() override;
  // Typed text goes to the name being edited (Ctrl+R, Ctrl+N).
  void on_text_input(const std::string &text) override;
  // A level file dropped on the window is opened (after a save); a pack's
  // folder opens its first level.
  void on_drop_file(const std::string &path) override;
  std::string trace_label() const override;

  // Writes the level to fileName, keeping first, once per session, the
  // original of a file that was not read to its end beside it (".bak",
  // numbered when taken). A save that fails leaves the old file as it was
  // and the edits in a new file of the player's recovery folder. Either way
  // the outcome is shown over the view ("Saved", or why not and where the
  // edits are) and, on leaving, told to leavingNotices. True when the level
  // was saved.
  bool saveLevel();
  // saveLevel when the level differs from its file as last read or saved
  // (an untouched level is never rewritten); true when it is saved or needed
  // no saving.
  bool saveIfChanged();
  // Asked before the level goes (Escape, Page Up, Page Down): saves when it
  // changed, and says yes unless neither the level nor a recovery copy could
  // be written. Then the editor stays with the edits and says so; asked
  // again within leaveAgainMs, it says yes and the edits are dropped.
  bool mayLeave();
  static constexpr std::uint64_t leaveAgainMs = 5000;
  // The level's file as the writer makes it from the editor's objects.
  std::string levelText() const;

  // The change funnel: applies the edit, records it for undo (merging a
  // gesture's moves of one object into one step), forgets what was undone,
  // marks the level modified and counts a revision.
  // An insertion that would take the level past the objects a level file
  // may hold (LevelLimits::records) is refused, and said so: false.
  bool applyEdit(Edit edit);
  // Takes back or redoes the last gesture; false when there is none.
  bool undo();
  bool redo();
  std::size_t undoSteps() const;
  std::size_t redoSteps() const;
  // Bounds of one level's undo history: steps, and edits of single objects
  // (a step that moves a selection holds one edit per object).
  static constexpr std::size_t mostUndoSteps = 1000, mostUndoEdits = 100000;
  // Grows by one with every change of the level's objects, undo and redo
  // and opening another level included.
  std::uint64_t revision() const { return revision_; }

  // The campaign level edited (firstLevel..lastLevel), 0 for a level file.
  int levelNumber() const { return levelNumber_; }
  // The file of a level that is not the campaign's; "" for the campaign's.
  const std::string &levelFile() const { return levelFile_; }
  // Saves, then opens another level (firstLevel..lastLevel); the view goes
  // back to the origin and the undo history starts again.
  void switchLevel(int levelNumber);
  // The same with a level file; false, with a notice, when path is not a
  // level file that can be read (nothing is saved or changed then).
  bool openFile(const std::string &path);
  // Page Up (-1) and Page Down (+1): the campaign's levels in turn, or the
  // levels of the folder a level file is in (its pack, the player's own).
  void stepLevel(int direction);
  // Ctrl+O opens the level browser over the editor through this, set by
  // whoever pushed the editor (the browser then calls openFile or
  // switchLevel); without it Ctrl+O says it cannot.
  std::function<void()> browseLevels;

  // Level properties (LevelEditorNaming.cpp). Ctrl+R edits the level's name
  // in a field over the view; Ctrl+N asks for the name of a new level, made
  // in the player's own levels (or in the pack of the level edited) and
  // opened. Return takes the name, Escape cancels; the name is saved with
  // the level ('_' in the file for each space).
  enum class Naming { None, Rename, NewLevel };
  Naming naming() const { return naming_; }
  void startNaming(Naming what);
  const Zeni::Text_Field &nameField() const { return nameField_; }
  static constexpr std::size_t longestName = 40;
  // Saves, then plays the level as it stands in the editor from the player's
  // start, above the editor; the editor comes back as it was.
  void testPlay();

  // What opening the level found (reader stop, level checks), as shown.
  const std::vector<std::string> &openFindings() const { return openFindings_; }
  const EditorNotices &notices() const { return notices_; }
  // The keys, as F1 shows them (in the player's language).
  static std::vector<std::string> helpLines();
  // Fits the ground and the two background areas around the level.
  void rebuildBackdrop();
  // Grows the view by amount world units on each side (negative zooms in);
  // never to a width of zero or less.
  void zoomView(int amount);
  // The platform, character body, health pack or player body at point, in
  // that order of precedence; null over empty space.
  GameObject *findObjectAt(const Vector2 &point);

  // The selection (LevelEditorSelection.cpp): any of the platforms, the
  // character bodies, the health packs and the player's body, drawn
  // outlined. Shift + click adds or removes one object, Shift + drag on empty
  // space (or a drag with the "Select" tool) draws a rubber band, Ctrl+A
  // takes everything. Dragging a selected object moves the whole selection,
  // Ctrl-dragging it copies the whole selection, Delete deletes it (all but
  // the player's start); each of these is one undo step.
  bool isSelected(const GameObject *object) const { return selected_.count(object) != 0; }
  std::size_t selectionSize() const { return selected_.size(); }
  void selectAll();
  void clearSelection() { selected_.clear(); }
  // False when nothing but the player's start (or nothing) was selected.
  bool deleteSelection();
  // Moves every selected object by delta, as one undo step.
  void moveSelection(const Vector2 &delta);
  // Cut, copy, paste, duplicate (LevelEditorClipboard.cpp): Ctrl+X, Ctrl+C,
  // Ctrl+V (at the pointer), Ctrl+D. The clipboard holds level records, one
  // a line. Each tells what it did over the view; false when it did nothing.
  bool copySelection();
  bool cutSelection();
  bool paste();
  bool duplicateSelection();
  // The most objects one paste takes.
  static constexpr std::size_t largestPaste = 100000;
  // The selected objects but the player's start as level records.
  std::string selectionText() const;
  // The level records in a text (bare records, or a whole level file);
  // false with why when the text is anything else.
  static bool recordsFromText(const std::string &text, std::vector<LevelRecord> &records, std::string &why);

  // The grid (LevelEditorGrid.cpp): G shows it and makes adding, moving and
  // resizing snap to it (platforms by their corners, everything else by its
  // centre); [ and ] change its size; Shift+arrows nudge the selection by
  // one step.
  bool gridShown = false;
  int gridSize = 25;
  static constexpr int gridSizes[] = {5, 10, 25, 50, 100, 200};
  // The point on the grid nearest to point when the grid is shown, else
  // point itself.
  Vector2 snap(const Vector2 &point) const;
  // delta changed so that reference + delta lies on the grid (when shown).
  Vector2 snapDelta(const Vector2 &reference, const Vector2 &delta) const;
  // Steps the grid size up or down the list.
  void changeGridSize(int steps);
  // Moves the selection by (dx, dy) grid steps, as one undo step.
  void nudge(int dx, int dy);

  // Resize handles (LevelEditorGestures.cpp): a platform selected alone
  // shows eight, at its corners and the middles of its sides; dragging one
  // moves those sides (to the grid when it is shown), as one undo step.
  enum Side : unsigned { LeftSide = 1, RightSide = 2, TopSide = 4, BottomSide = 8 };
  // The platform whose handles are shown, or null.
  Platform *handledPlatform() const;
  // The sides a handle at the window point moves (0 for none).
  unsigned handleAt(int x, int y) const;
  // Characters less tall than this many window pixels are drawn in a
  // simpler form: their first picture only.
  static constexpr float smallObjectPixels = 24.0f;
  // Objects narrower (or less tall) than this many window pixels are drawn
  // simplest of all: a block of their first picture's colour.
  static constexpr float blockPixels = 8.0f;
  // Handles' half width in window pixels.
  static constexpr float handleReach = 6.0f;

  // The texture palette (LevelEditorPalette.cpp): T shows the installed
  // platform textures along the bottom of the window; a click on one gives
  // it to the selected platforms (one undo step) and to new platforms. Until
  // one is chosen, a new platform takes the texture most used in the level.
  bool paletteShown = false;
  // The installed platform textures, as the palette shows them.
  static std::vector<std::string> platformTextures();
  // What a new platform wears.
  std::string newPlatformTexture() const;
  // Gives the texture to every selected platform, as one undo step; false
  // when no platform is selected.
  bool applyTexture(const std::string &texture);
  // The palette's tile at the window point: its texture, or "" when the
  // point is not on a tile; inPalette tells whether it is on the palette.
  std::string paletteTextureAt(int x, int y, bool &inPalette) const;

  // Shirts (LevelEditorShirts.cpp): 1 2 3 4 give the selected civilians the
  // red (Uzi), yellow (LaserGun), black (Shuriken) or orange (BigGun) shirt,
  // 0 leaves theirs to chance again; one undo step. The file keeps a shirt
  // given; play dresses the civilian in it. Over each civilian the editor
  // shows the weapon it gives, or "?" for a shirt left to chance.
  bool giveShirt(int shirt);

  // The rubber band while it is drawn, in world units.
  bool banding() const { return banding_; }
  Box band() const;

private:
  // Loading and its findings (LevelEditorLoad.cpp): campaign level number,
  // or the level file when number is 0.
  void load(int levelNumber, const std::string &file = "");
  // The name a level without one is saved under, and its recovery files'.
  std::string fallbackName() const;
  void clearLevel();

  // Saving and recovery (LevelEditorSave.cpp).
  // Saves go over the file that was read (the player's own copy).
  bool savesOverReadFile() const;
  // The name the backup of the file read would get now: fileName + ".bak",
  // or ".bak.1", ".bak.2" ... when that is taken.
  std::string nextBackupName() const;
  // Where a save that rewrites the level in place keeps its new text first
  // (in the recovery folder, made when create).
  std::string inPlaceCopyPath(bool create) const;
  // On opening: a save that rewrote this level in place and was cut short
  // left its complete new text behind; it is kept under a name of its own
  // and the editor says where.
  void findUnfinishedSave();

  // The undo histories (LevelEditorHistory.cpp).
  void keepHistory();
  void restoreHistory();
  // Writes the edits to a new file of the recovery folder; its path or "".
  std::string keepInRecovery(const std::string &bytes, std::string &error) const;

  // The editor's life (LevelEditor.cpp).
  void notify(const std::string &text, bool failure);
  // The trial's outcome while it runs (F9).
  std::shared_ptr<PlayOutcome> trialOutcome_;
  std::string levelFile_;

  // Naming (LevelEditorNaming.cpp).
  Naming naming_ = Naming::None;
  Zeni::Text_Field nameField_{longestName};
  int namingEndKey_ = 0; // the key whose press ended the typing, until its release
  // Takes the key when a name is being typed; false for keys it leaves.
  bool namingKey(const Zeni::Key_Event &event);
  void finishNaming();
  void renderNaming() const;
  // The new level Ctrl+N makes: beside a pack's level, else the player's own.
  void makeNewLevel(const std::string &name);
  // Forgets keys and buttons held and any grab.
  void releaseInput();

  // The view (LevelEditorView.cpp).
  Vector2 pointerToWorld(int x, int y) const;
  // Moves the view with the pointer held on the middle button.
  void panTo(float x, float y);

  // Gestures (LevelEditorGestures.cpp).
  void leftButton(const Vector2 &world);
  void rightPress(const Vector2 &world);
  void add(const Vector2 &world);
  void moveGrabbed(const Vector2 &to);
  // Moves the held handle's sides to world.
  void resizeTo(const Vector2 &world);
  // Reshapes the platform being stretched to reach world.
  void stretchTo(const Vector2 &world);
  // Ends the grab if it refers to object or character.
  void releaseGrabOf(const GameObject *object, const Player *character);
  // The point of an object that snaps to the grid: a platform's upper-left
  // corner, anything else's centre.
  static Vector2 snapReference(const GameObject &object);
  // How far what is grabbed moves for the pointer at world: as far as the
  // pointer moved, or to the grid.
  Vector2 dragDelta(const Vector2 &world) const;
  // An edit of the object at index of group in gesture; before (for Erase
  // and Change) and after (for Change) as the object stands.
  Edit editOf(Edit::Kind kind, Group group, std::size_t index, unsigned gesture) const;
  // A change of the object, as one step of the current grab; after starts
  // as the object stands.
  Edit grabChange(Group group, std::size_t index) const;

  // In window coordinates (LevelEditorPalette.cpp).
  void renderPalette(Zeni::Video &video, const Zeni::Point2i &window) const;
  struct PaletteTile {
    std::string texture;
    Box box; // window pixels
  };
  std::vector<PaletteTile> paletteTiles(const Zeni::Point2i &window) const;
  std::string chosenTexture_; // chosen from the palette; "" until then

  // Over a civilian: the weapon its shirt gives (LevelEditorShirts.cpp).
  void renderWeaponOf(const Player &character) const;

  // Drawing (LevelEditorRender.cpp).
  // The level's platforms, signs, characters, health packs and the player,
  // as far as the view shows them.
  void renderLevelObjects(Zeni::Video &video, const Zeni::Point2i &window);
  void renderSelection(Zeni::Video &video, const Zeni::Point2i &window) const;
  void renderGrid(Zeni::Video &video, const Zeni::Point2i &window) const;
  // In window coordinates.
  void renderHandles(Zeni::Video &video, const Zeni::Point2i &window) const;

  // The selection (LevelEditorSelection.cpp).
  struct Entry {
    Group group;
    std::size_t index;
  };
  // The selected objects in list order: the player, platforms, characters,
  // health packs.
  std::vector<Entry> selectedEntries() const;
  GameObject *objectAt(const Entry &entry) const;
  void toggleSelected(GameObject *object);
  // Selects what lies wholly inside the box, adding to the selection or
  // replacing it.
  void selectInside(const Box &box, bool add);
  // Inserts copies of the selected objects but the player's start (as the
  // records say; a boss stays a boss) at the ends of their lists within the
  // gesture; they become the selection. Returns the copy of follow (or the
  // first copy when follow was not copied), null when nothing was copied.
  GameObject *copySelectionInPlace(unsigned gesture, const GameObject *follow);
  void moveEntries(const std::vector<Entry> &entries, const Vector2 &delta, unsigned gesture);
  // Changes the record of every selected object that accepts takes, in one
  // gesture (a new one when gesture is 0); objects change leaves as they
  // were are left out. False when none changed.
  bool changeSelected(const std::function<bool(const Entry &)> &accepts,
                      const std::function<void(LevelRecord &)> &change, unsigned gesture = 0);
  void startBand(const Vector2 &world, bool add);
  void endBand();

  // The edit funnel and undo (LevelEditorUndo.cpp).
  unsigned beginGesture() { return ++gesture_; }
  LevelRecord describe(Group group, std::size_t index) const;
  void place(Group group, std::size_t index, const LevelRecord &object);
  void change(Group group, std::size_t index, const LevelRecord &object);
  void remove(Group group, std::size_t index);
  void perform(const Edit &edit, bool forward);
  bool replayGesture(std::vector<Edit> &from, std::vector<Edit> &to, bool forward);
  std::size_t listSize(Group group) const;
  // Which list holds the object (or whose body it is), and where.
  bool locate(const GameObject *object, Group &group, std::size_t &index) const;

  // The object index (LevelEditorIndex.cpp): findObjectAt's grids of the
  // platforms, character bodies and health packs, laid out again when the
  // revision or a list's length has changed.
  void refreshObjectIndex();
  SpatialGrid platformIndex_;
  SpatialGrid bodyIndex_;
  SpatialGrid packIndex_;
  std::uint64_t indexedRevision_ = 0;
  std::size_t indexedCounts_[3] = {0, 0, 0};
  bool indexed_ = false;
  std::vector<std::size_t> nearby_;
  // The pictures of the objects in view, drawn in one call per list.
  std::vector<Zeni::Image_Draw> layers_;
  // One copy of each texture name the view draws, so that a list of many
  // pictures of one texture names it by one pointer, and the video looks it
  // up once. Emptied when the looks are made again and it has grown past a
  // few hundred.
  const std::string *drawnName(const std::string &name);
  std::vector<std::unique_ptr<std::string>> drawnNames_;
  const std::string *lastDrawnName_ = nullptr;
  // What render_images takes to draw each object in view (platforms and
  // health packs: the pictures each adds, from its entry in the starts to
  // the next; a character: its simpler form, none without a texture),
  // textures named by drawnName. Kept until the level changes, as the index
  // is.
  void refreshLooks();
  std::vector<Zeni::Image_Draw> platformLooks_, characterLooks_, packLooks_;
  std::vector<std::size_t> platformLookStarts_, packLookStarts_;
  std::uint64_t looksRevision_ = 0;
  std::size_t looksCounts_[3] = {0, 0, 0};
  bool looksKnown_ = false;
  // rebuildBackdrop's level extents, kept as the index is.
  Box extents_;
  std::uint64_t extentsRevision_ = 0;
  std::size_t extentsCounts_[3] = {0, 0, 0};
  bool extentsKnown_ = false;

  std::unordered_set<const GameObject *> selected_;
  bool banding_ = false;
  bool bandAdds_ = false;
  Vector2 bandStart_;
  Vector2 bandEnd_;
  bool groupDrag_ = false;       // the grab moves the whole selection
  bool groupMoved_ = false;      // ... and has moved it
  Platform *resizing_ = nullptr; // the platform whose handle is held
  unsigned resizeSides_ = 0;
  Box resizeFrom_;
  Vector2 grabOffset_; // the grabbed object's snap reference less the pointer at the grab

  int levelNumber_;
  std::uint64_t scrollMs_ = 0; // scrollTime in whole milliseconds
  bool shiftHeld_ = false;
  std::vector<Edit> done_;
  std::vector<Edit> undone_;
  void boundHistory();
  bool historyBoundTold_ = false;
  // Where in done_ each object's first edit of the current gesture is, so
  // that every move of a dragged selection joins it.
  unsigned mergeGesture_ = 0;
  std::unordered_map<std::uint64_t, std::size_t> mergeAt_;
  unsigned gesture_ = 0;
  unsigned grabGesture_ = 0; // the gesture of the current grab or stretch
  std::uint64_t revision_ = 0;
  // The file that was read; its state decides what saving over it needs.
  std::string readPath_;
  LevelReadReport readReport_;
  std::string afterEnd_; // what followed "End" in the file, written back after it
  bool backupKept_ = false;
  std::string recoveryPath_; // this level's recovery file of the session, once made
  std::string lastSaveOutcome_;
  bool lastSaveFailed_ = false;
  std::string savedText_;                      // the level's text as its file holds it, as last read or saved
  bool editsOnlyHere_ = false;                 // the last save failed and no recovery copy could be made
  std::uint64_t leaveRefusedUntil_ = 0;        // a leave was refused: asked again until then, it is let go
  bool leaveWithoutSaving_ = false;            // asked twice: the level goes without its edits
  std::shared_ptr<EditorHistories> histories_; // made when first needed
  std::vector<std::string> openFindings_;
  EditorNotices notices_;
};
