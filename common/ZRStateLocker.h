#pragma once
// Sets or clears flag bits for its own lifetime; at its end the bits are exactly as it found them.
namespace zrcommon {

class ZRStateLocker {
public:
    ZRStateLocker(int& flags, int bits, bool set);
    ZRStateLocker(const ZRStateLocker&) = delete;
    ZRStateLocker& operator=(const ZRStateLocker&) = delete;
    virtual ~ZRStateLocker();

private:
    int& m_Flags;
    const int m_nBits;
    const int m_nFound;
};

} // namespace zrcommon
