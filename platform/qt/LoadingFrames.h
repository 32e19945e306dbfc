#pragma once
// The four frames shown in turn while a picture loads (the program's GIF resources 195 to 198).
#include "platform/qt/DecodedImage.h"

#include <array>

namespace zrplatform {

class LoadingFrames {
public:
    static constexpr int count = 4;

    LoadingFrames();
    const DecodedImage& frame(int index) const { return m_Frames.at(std::size_t(index)); }

private:
    std::array<DecodedImage, count> m_Frames;
};

} // namespace zrplatform
