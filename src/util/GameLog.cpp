// Debug lines of the game to stderr or a replaceable sink.
#include "util/GameLog.h"

#include <cstdio>

namespace {
GameLog::Sink& sink() {
    static GameLog::Sink s;
    return s;
}
}  // namespace

void GameLog::line(const std::string& text) {
    if (auto& s = sink()) {
        s(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

GameLog::Sink GameLog::setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}
