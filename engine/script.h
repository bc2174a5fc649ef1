// The runner's input scripts: one command a line, blank lines and '#' comments allowed.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum Kind { Wait, Frames, Down, Move, Up, Tap, Drag, TapNode, DragNode, Back, Callback, Set, ExpectScene,
                ExpectStore, ExpectNode, ExpectNoNode, ExpectLog, Quit };
    Kind kind;
    int line = 0;
    double seconds = 0;
    long frames = 0;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    std::string text;               // picture, class, key, log text, callback name
    std::string type;               // set: bool|int|float|string
    std::string value;              // set / expect store value
    std::vector<std::string> args;  // callback arguments
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

// Parses a whole script; false with the first bad line's number and reason.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& err);
// Decodes "\x10"-style escapes (\\, \n, \t, \xHH) of a key or value.
bool unescape(const std::string& in, std::string& out);

}  // namespace eng
