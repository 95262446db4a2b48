#pragma once
// Answers and records the message boxes shown while it lives, instead of showing them.
// Link the test with Classlib. Answers queued with Answer() are used in order, then the default.
#include <classlib/MessageBox.h>

#include <deque>
#include <string>
#include <vector>

namespace testkit {

struct RecordedMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int defaultAnswer = IDOK)
        : m_defaultAnswer(defaultAnswer), m_outer(s_current), m_oldHook(AfxSetMessageBoxHook(&Answer))
    {
        s_current = this;
    }
    ~MessageBoxRecorder()
    {
        AfxSetMessageBoxHook(m_oldHook);
        s_current = m_outer;
    }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    const std::vector<RecordedMessageBox>& Boxes() const { return m_boxes; }

private:
    static int Answer(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
    {
        MessageBoxRecorder* self = s_current;
        self->m_boxes.push_back({owner, text ? text : "", caption ? caption : "", type});
        if (self->m_answers.empty())
            return self->m_defaultAnswer;
        int answer = self->m_answers.front();
        self->m_answers.pop_front();
        return answer;
    }

    static inline MessageBoxRecorder* s_current = nullptr;

    int m_defaultAnswer;
    MessageBoxRecorder* m_outer;
    AFX_MESSAGEBOX_HOOK m_oldHook;
    std::deque<int> m_answers;
    std::vector<RecordedMessageBox> m_boxes;
};

} // namespace testkit
