#pragma once

// The calls the gate holds, in their order: while the bridge describes an object (the gate's
// own question, an Introspect call), and while the main thread tells whether an edit may be
// made. Every call after a held one waits behind it, so that the bridge sees every call in the
// order it came. A question with no answer in time is given up: the call it was asked for is
// refused, the calls behind it go on, and its answer, should it come late, is kept off the bus
// and answers nothing else.
//
// The queue knows neither D-Bus nor threads: what it does to the world goes through its Port,
//
//   struct Port {
//       using Call = ...;  // copyable, with a `connection` to compare the answers' with
//       // The verdict on a call, its object asked about before or not.
//       Verdict judge(const Call&, bool asked);
//       // Carries a verdict out (pass or refuse, never wait).
//       void decide(const Call&, const Verdict&);
//       // Takes and lets go of a hold on a call (called with the queue's lock held).
//       void keep(const Call&);
//       void forget(const Call&);
//       // Asks the bridge about the object of a call: `open()` numbers the question once it
//       // can be asked, and the port then hands it over.
//       QuestionSent ask(const Call&, const std::function<std::uint32_t()>& open);
//       // Runs work later on the thread the queue runs on, or after some milliseconds.
//       void later(std::function<void()>);
//       void after(int milliseconds, std::function<void()>);
//   };
//
// All on one thread (Qt's D-Bus thread), but for claim_answer, close_question and drop_if,
// which may come from any.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/qt/atspi_gate/call_verdict.h"

// How long the gate waits for the bridge to describe an object before it refuses the call.
inline constexpr int introspection_limit_ms = 3000;

enum class QuestionSent {
    taken,      // the bridge took it; its answer comes through claim_answer
    not_taken,  // the bridge would not take it: given up at once
    impossible  // none could be made: the call is refused from the loop
};

enum class AnswerIs {
    not_ours,  // to someone else's call: for the bus
    late,      // to a question given up on: kept off the bus, answers nothing
    current    // to the open question: close_question once it is learnt from
};

template <typename Port>
class HoldQueue {
public:
    using Call = typename Port::Call;
    using Connection = decltype(Call::connection);

    explicit HoldQueue(Port& port) : port_(port) {}

    // A call come in behind held ones, or while a question or an edit is open: held behind
    // them (true). Else false, and the caller judges it at once.
    bool hold_if_busy(const Call& call) {
        const std::lock_guard lock(mutex_);
        if (held_.empty() && !question_ && !editing_) return false;
        hold(call, false);
        return true;
    }

    // A call come in first, whose object the bridge must describe before it is judged.
    void hold_and_ask(const Call& call) {
        {
            const std::lock_guard lock(mutex_);
            hold(call, true);
        }
        ask(call);
    }

    // Judges the held calls in order, as far as the declarations known allow; asks about the
    // object of the first that needs more.
    void release() {
        for (;;) {
            std::optional<Held> next;
            {
                const std::lock_guard lock(mutex_);
                if (held_.empty() || question_ || editing_) return;
                next = held_.front();
            }
            const Verdict verdict = port_.judge(next->call, next->asked);
            if (verdict.kind == Verdict::wait) {
                {
                    const std::lock_guard lock(mutex_);
                    if (!held_.empty()) held_.front().asked = true;
                }
                ask(next->call);
                return;
            }
            {
                const std::lock_guard lock(mutex_);
                if (!held_.empty()) held_.pop_front();
            }
            port_.decide(next->call, verdict);
            port_.forget(next->call);
        }
    }

    // The question numbered `serial` has had no answer in time: the call it was for is
    // refused, and the calls after it go on. Nothing where it is answered or given up already.
    void give_up(std::uint32_t serial) {
        std::optional<Call> waiting;
        {
            const std::lock_guard lock(mutex_);
            if (!question_ || question_->serial != serial) return;
            unanswered_.push_back(serial);
            question_.reset();
            if (!held_.empty() && held_.front().asked) {
                waiting = held_.front().call;
                held_.pop_front();
            }
        }
        if (waiting) {
            port_.decide(*waiting, {Verdict::refuse, dbus_name::failed,
                                    "the object did not describe itself in time"});
            port_.forget(*waiting);
        }
        release();
    }

    // Whose answer a reply to `serial` on `connection` is. A late one is claimed once.
    AnswerIs claim_answer(std::uint32_t serial, const Connection& connection) {
        const std::lock_guard lock(mutex_);
        if (question_ && question_->serial == serial && question_->connection == connection) {
            return AnswerIs::current;
        }
        const auto late = std::find(unanswered_.begin(), unanswered_.end(), serial);
        if (late == unanswered_.end()) return AnswerIs::not_ours;
        unanswered_.erase(late);
        return AnswerIs::late;
    }

    // The open question `serial` has its answer: the held calls go on from the loop (not from
    // inside the bridge's sending of it).
    void close_question(std::uint32_t serial) {
        {
            const std::lock_guard lock(mutex_);
            if (question_ && question_->serial == serial) question_.reset();
        }
        port_.later([this] { release(); });
    }

    // An edit is on the main thread, asking whether it may be made: the calls after it wait.
    void begin_edit() {
        const std::lock_guard lock(mutex_);
        editing_ = true;
    }
    void end_edit() {
        {
            const std::lock_guard lock(mutex_);
            editing_ = false;
        }
        release();
    }

    // Lets go of the held calls `gone` names, unanswered: their connection is closing.
    template <typename Gone>
    void drop_if(Gone gone) {
        std::vector<Call> dropped;
        {
            const std::lock_guard lock(mutex_);
            for (auto it = held_.begin(); it != held_.end();) {
                if (gone(it->call)) {
                    dropped.push_back(it->call);
                    it = held_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const Call& call : dropped) port_.forget(call);
    }

private:
    struct Held {
        Call call;
        bool asked;  // its object has been asked about, or is being
    };
    struct Question {
        Connection connection;
        std::uint32_t serial;
    };

    // Under mutex_.
    void hold(const Call& call, bool asked) {
        port_.keep(call);
        held_.push_back({call, asked});
    }

    void ask(const Call& about) {
        std::optional<std::uint32_t> serial;
        const QuestionSent sent = port_.ask(about, [&] {
            {
                const std::lock_guard lock(mutex_);
                serial = next_serial_++;
                question_ = Question{about.connection, *serial};
            }
            port_.after(introspection_limit_ms, [this, number = *serial] { give_up(number); });
            return *serial;
        });
        if (sent == QuestionSent::impossible) {
            // No question can be asked: the call is refused from the loop, the rest go on.
            port_.later([this] { refuse_undescribed(); });
        } else if (sent == QuestionSent::not_taken && serial) {
            give_up(*serial);
        }
    }

    void refuse_undescribed() {
        std::optional<Call> waiting;
        {
            const std::lock_guard lock(mutex_);
            if (held_.empty() || question_) return;
            waiting = held_.front().call;
            held_.pop_front();
        }
        port_.decide(*waiting,
                     {Verdict::refuse, dbus_name::failed, "the object cannot be described"});
        port_.forget(*waiting);
        release();
    }

    Port& port_;
    // All under mutex_, which is never held while calling the port (but keep).
    std::mutex mutex_;
    std::deque<Held> held_;
    std::optional<Question> question_;
    bool editing_ = false;
    std::vector<std::uint32_t> unanswered_;  // questions given up on, whose late answers are kept
    std::uint32_t next_serial_ = 0x40000000;
};
