#pragma once

// The stretch of a text that a run of insertions and deletions has touched, kept in the text's current
// positions as the changes come: each change is told before it is made, where it is and how long it is.
// What it covers replaced what the same stretch held before, whose length follows from the change in
// the text's length.
class TChangedRegion {
public:
    void Inserted(long position, long length);
    void Deleted(long position, long length);
    bool Empty() const { return !m_any; }
    long Start() const { return m_start; }
    long End() const { return m_end; }  // in the text as it is now
    // The stretch's length before the changes, from the text's lengths before and now.
    long OldLength(long lengthBefore, long lengthNow) const { return m_end - m_start - (lengthNow - lengthBefore); }
    void Clear() { *this = {}; }

private:
    void Touch(long position);
    bool m_any = false;
    long m_start = 0;
    long m_end = 0;
};
