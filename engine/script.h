// The runner's input scripts: one command a line, blank lines and '#' comments allowed. Points are
// design coordinates (1024 x 768, y up); pictures, keys and texts take \\, \n, \t and \xHH escapes.
//
//   wait SECONDS                 run ceil(60 x SECONDS) frames
//   frames N                     run N frames
//   down X Y | move X Y | up X Y one touch event, then a frame
//   tap X Y                      down and up, a frame each
//   drag X1 Y1 X2 Y2 SECONDS     down, a move a frame for SECONDS, up
//   tapnode PICTURE              a tap on the centre of the first visible node showing PICTURE
//   dragnode PICTURE X Y SECONDS a drag from that node's centre to X Y
//   back                         the back key, then a frame
//   callback NAME ARGS...        a native callback of the Java bridge, as the Java part calls it
//   set KEY bool|int|float|string VALUE   a store entry (on disk at the end of the next frame)
//   expect scene CLASS | store KEY VALUE | node PICTURE | nonode PICTURE | log TEXT
//                                stop with a failure unless it holds
//   relaunch                     the app ended as the system ends it (the store as last written,
//                                nothing else kept) and started again over the same store: the
//                                game's first scene, its frames counted on in the same run
//   quit                         stop here
#pragma once

#include <string>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum Kind { Wait, Frames, Down, Move, Up, Tap, Drag, TapNode, DragNode, Back, Callback, Set, ExpectScene,
                ExpectStore, ExpectNode, ExpectNoNode, ExpectLog, Relaunch, Quit };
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
