#include "engine/ui/UIFont.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/util/Log.h"

namespace engine {

namespace {
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

UIFont& UIFont::Default() {
    static UIFont font(kDefaultPath);
    return font;
}

UIFont::~UIFont() {
    for (auto& [size, f] : sizes_)
        if (f) TTF_CloseFont(f);
    sizes_.clear();
    if (ok_) TTF_Quit();
}

bool UIFont::available() {
    if (!triedInit_) {
        triedInit_ = true;
        ok_ = TTF_Init() == 0;
        if (!ok_) Log::Warning("UI: SDL_ttf does not start: ", TTF_GetError());
        else if (!Get(20)) ok_ = false;
    }
    return ok_;
}

_TTF_Font* UIFont::Get(int size) {
    if (!available()) return nullptr;
    size = std::clamp(size, 1, 400);
    auto it = sizes_.find(size);
    if (it != sizes_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (!f && sizes_.empty()) Log::Warning("UI: cannot open the font '", path_, "': ", TTF_GetError());
    sizes_[size] = f;
    return f;
}

int UIFont::Measure(const std::string& text, int size) {
    if (text.empty()) return 0;
    if (available())
        if (TTF_Font* f = Get(size)) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return w;
        }
    return static_cast<int>(std::lround(CodePoints(text) * size * 0.55));
}

int UIFont::LineHeight(int size) {
    if (available())
        if (TTF_Font* f = Get(size)) return TTF_FontLineSkip(f);
    return static_cast<int>(std::ceil(size * 1.17));
}

} // namespace engine
