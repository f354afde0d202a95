#include "game/app/EditorStateDump.h"

#include "engine/base/StateProviders.h"
#include "game/app/BRIXBaseScene.h"
#include "game/screens/EditorLayer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace editorstate {

namespace {
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
using namespace tw::core;
using namespace tw::core::share;

void writeCells(Writer& w, const Board& board) {
    w.Key("cells"); // [column][row]: tile name, opening code, fixed
    w.StartArray();
    for (int i = 0; i < kGridSize; ++i) {
        w.StartArray();
        for (int j = 0; j < kGridSize; ++j) {
            const Cell& c = board.at(i, j);
            w.StartObject();
            w.Key("tile");
            w.String(editTileName(editTileOf(c)));
            w.Key("a");
            w.Int(c.opening);
            w.Key("fixed");
            w.Bool(c.fixed);
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndArray();
}

void writeVerdict(Writer& w, const Assessment& a) {
    w.Key("verdict");
    w.String(verdictName(a.verdict));
    w.Key("slides");
    w.Int(a.slides);
    w.Key("difficulty");
    w.String(difficultyName(a.difficulty));
    w.Key("boardsSearched");
    w.Uint64(a.boardsSearched);
    w.Key("code");
    w.String(a.code.c_str());
}
} // namespace

std::string toJson(const BRIXBaseScene* scene) {
    const EditorLayer* editor = scene ? scene->screen<EditorLayer>() : nullptr;
    if (!editor) return "null";
    rapidjson::StringBuffer out;
    Writer w(out);
    w.StartObject();
    writeCells(w, editor->getEdit().board());
    w.Key("selected");
    w.StartArray();
    w.Int(cellColumn(editor->getSelected()));
    w.Int(cellRow(editor->getSelected()));
    w.EndArray();
    w.Key("cursorShown");
    w.Bool(editor->isCursorShown());
    w.Key("canUndo");
    w.Bool(editor->getEdit().canUndo());
    writeVerdict(w, editor->getAssessment());
    w.Key("shared");
    w.String(editor->getShared().c_str());
    w.Key("myBoards");
    w.StartArray();
    for (const std::string& code : editor->getMyBoards())
        w.String(code.c_str());
    w.EndArray();
    w.Key("page");
    w.Int(editor->getPage());
    w.EndObject();
    return out.GetString();
}

void install() {
    tw::setStateProvider("editor", [] { return toJson(BRIXBaseScene::current()); });
}

} // namespace editorstate
