#pragma once
// Whether a screen's handler is running a long piece of work: between its items the work lets the
// window handle events, so that handler is still on the stack and its screen must not be deleted
// meanwhile. The services own one; the screen host asks it.

namespace qv::ui {

class BusyState {
public:
    BusyState() = default;
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

    /// True while any work is marked.
    bool Any() const { return m_marks > 0; }

    /// Marks the work busy for as long as it lives.
    class Mark {
    public:
        explicit Mark(BusyState& state) : m_state(state) { ++m_state.m_marks; }
        ~Mark() { --m_state.m_marks; }
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;

    private:
        BusyState& m_state;
    };

private:
    int m_marks = 0;
};

} // namespace qv::ui
