#include "platform/qt/atspi_gate/hold_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct FakeCall {
    int id;
    std::string object;  // the object it calls on
    int connection = 1;
};

// The world as the queue sees it, on a clock of its own: the bridge describes an object only
// when a test answers the question about it.
struct FakePort {
    using Call = FakeCall;

    std::set<std::string> described;
    QuestionSent sending = QuestionSent::taken;
    std::vector<std::string> decided;  // "<id> pass", or "<id>: <the refusal's text>"
    std::vector<std::pair<int, std::uint32_t>> questions;  // the call asked for, the serial
    int holds = 0;
    std::vector<std::function<void()>> posted;
    std::vector<std::pair<int, std::function<void()>>> timers;  // due, work
    int now = 0;

    Verdict judge(const FakeCall& call, bool asked) const {
        if (described.contains(call.object)) return {Verdict::pass};
        if (asked) return {Verdict::refuse, dbus_name::unknown_interface, "no such interface"};
        return {Verdict::wait};
    }
    void decide(const FakeCall& call, const Verdict& verdict) {
        EXPECT_NE(verdict.kind, Verdict::wait);
        decided.push_back(std::to_string(call.id) + (verdict.kind == Verdict::pass
                                                         ? " pass"
                                                         : std::string(": ") + verdict.text));
    }
    void keep(const FakeCall& /*call*/) { ++holds; }
    void forget(const FakeCall& /*call*/) { --holds; }
    QuestionSent ask(const FakeCall& about, const std::function<std::uint32_t()>& open) {
        if (sending == QuestionSent::impossible) return sending;
        questions.emplace_back(about.id, open());
        return sending;
    }
    void later(std::function<void()> work) { posted.push_back(std::move(work)); }
    void after(int milliseconds, std::function<void()> work) {
        timers.emplace_back(now + milliseconds, std::move(work));
    }
};

constexpr char timed_out[] = "the object did not describe itself in time";
constexpr char undescribed[] = "the object cannot be described";

// The gate's filter and its sending on the fake: a call is held behind others or judged at
// once, an answer claimed as the gate claims it; the loop and the clock run when told.
class AtspiHoldQueue : public testing::Test {
protected:
    void call(const FakeCall& call) {
        if (queue.hold_if_busy(call)) return;
        const Verdict verdict = port.judge(call, false);
        if (verdict.kind != Verdict::wait) return port.decide(call, verdict);
        queue.hold_and_ask(call);
    }

    // The bridge's answer to `serial`, which describes `object`.
    AnswerIs answer(std::uint32_t serial, const std::string& object, int connection = 1) {
        const AnswerIs answer_is = queue.claim_answer(serial, connection);
        if (answer_is != AnswerIs::not_ours) port.described.insert(object);
        if (answer_is == AnswerIs::current) queue.close_question(serial);
        return answer_is;
    }

    void run_loop() {
        while (!port.posted.empty()) {
            const std::function<void()> work = std::move(port.posted.front());
            port.posted.erase(port.posted.begin());
            work();
        }
    }

    // The clock goes on `milliseconds`, the deadlines due run in their order, the loop after
    // each.
    void advance(int milliseconds) {
        const int until = port.now + milliseconds;
        for (;;) {
            auto due = port.timers.end();
            for (auto it = port.timers.begin(); it != port.timers.end(); ++it) {
                if (it->first <= until && (due == port.timers.end() || it->first < due->first)) {
                    due = it;
                }
            }
            if (due == port.timers.end()) break;
            port.now = due->first;
            const std::function<void()> work = std::move(due->second);
            port.timers.erase(due);
            work();
            run_loop();
        }
        port.now = until;
    }

    std::uint32_t serial(std::size_t question) const { return port.questions.at(question).second; }

    FakePort port;
    HoldQueue<FakePort> queue{port};
};

using Decided = std::vector<std::string>;

TEST_F(AtspiHoldQueue, PipelinedCallsGoOnInTheOrderTheyCame) {
    port.described = {"label"};
    call({1, "entry"});
    call({2, "entry"});
    call({3, "label"});  // known, but behind the others
    call({4, "entry"});
    EXPECT_EQ(port.decided, Decided{});
    ASSERT_EQ(port.questions.size(), 1U);
    EXPECT_EQ(port.questions[0].first, 1);
    EXPECT_EQ(port.holds, 4);

    EXPECT_EQ(answer(serial(0), "entry"), AnswerIs::current);
    EXPECT_EQ(port.decided, Decided{});  // from the loop, not inside the bridge's sending
    run_loop();
    EXPECT_EQ(port.decided, (Decided{"1 pass", "2 pass", "3 pass", "4 pass"}));
    EXPECT_EQ(port.questions.size(), 1U);
    EXPECT_EQ(port.holds, 0);

    // The answered question's deadline comes to nothing, and calls go on at once.
    advance(introspection_limit_ms);
    call({5, "entry"});
    EXPECT_EQ(port.decided.size(), 5U);
    EXPECT_EQ(port.decided.back(), "5 pass");
}

TEST_F(AtspiHoldQueue, AQuestionWithoutAnAnswerInTimeRefusesItsCallAndTheRestGoOn) {
    port.described = {"label"};
    call({1, "entry"});
    call({2, "label"});
    call({3, "entry"});
    call({4, "label"});
    advance(introspection_limit_ms - 1);
    EXPECT_EQ(port.decided, Decided{});

    advance(1);
    // The call behind on the same object was not asked for: it asks again.
    EXPECT_EQ(port.decided, (Decided{std::string("1: ") + timed_out, "2 pass"}));
    ASSERT_EQ(port.questions.size(), 2U);
    EXPECT_EQ(port.questions[1].first, 3);
    EXPECT_NE(serial(1), serial(0));

    EXPECT_EQ(answer(serial(1), "entry"), AnswerIs::current);
    run_loop();
    EXPECT_EQ(port.decided,
              (Decided{std::string("1: ") + timed_out, "2 pass", "3 pass", "4 pass"}));
    EXPECT_EQ(port.holds, 0);
}

TEST_F(AtspiHoldQueue, ALateAnswerIsKeptOffTheBusAndAnswersNothingElse) {
    port.described = {"label"};
    call({1, "entry"});
    call({2, "dialog"});
    advance(introspection_limit_ms);
    ASSERT_EQ(port.questions.size(), 2U);  // the second for call 2

    EXPECT_EQ(answer(serial(0), "entry"), AnswerIs::late);
    run_loop();
    call({3, "label"});  // the second question is still open: held
    EXPECT_EQ(port.decided, Decided{std::string("1: ") + timed_out});
    EXPECT_EQ(answer(serial(0), "entry"), AnswerIs::not_ours);      // once only
    EXPECT_EQ(answer(serial(1), "dialog", 2), AnswerIs::not_ours);  // another connection's

    advance(introspection_limit_ms);
    EXPECT_EQ(port.decided,
              (Decided{std::string("1: ") + timed_out, std::string("2: ") + timed_out, "3 pass"}));
    EXPECT_EQ(answer(serial(1), "dialog"), AnswerIs::late);
    EXPECT_EQ(port.holds, 0);
}

TEST_F(AtspiHoldQueue, AnAnsweredQuestionsDeadlineGivesUpNoOtherQuestion) {
    call({1, "entry"});
    advance(1000);
    EXPECT_EQ(answer(serial(0), "entry"), AnswerIs::current);
    run_loop();
    call({2, "dialog"});                     // asked at 1000 ms
    advance(introspection_limit_ms - 1000);  // the first question's deadline
    EXPECT_EQ(port.decided, Decided{"1 pass"});
    advance(1000);
    EXPECT_EQ(port.decided, (Decided{"1 pass", std::string("2: ") + timed_out}));
    EXPECT_EQ(port.holds, 0);
}

TEST_F(AtspiHoldQueue, AQuestionTheBridgeDoesNotTakeIsGivenUpAtOnce) {
    port.described = {"label"};
    port.sending = QuestionSent::not_taken;
    call({1, "entry"});
    EXPECT_EQ(port.decided, Decided{std::string("1: ") + timed_out});
    call({2, "label"});
    advance(introspection_limit_ms);
    EXPECT_EQ(port.decided, (Decided{std::string("1: ") + timed_out, "2 pass"}));
    EXPECT_EQ(port.holds, 0);
}

TEST_F(AtspiHoldQueue, AQuestionThatCannotBeMadeRefusesItsCallFromTheLoop) {
    port.described = {"label"};
    port.sending = QuestionSent::impossible;
    call({1, "entry"});
    call({2, "label"});
    EXPECT_EQ(port.decided, Decided{});
    run_loop();
    EXPECT_EQ(port.decided, (Decided{std::string("1: ") + undescribed, "2 pass"}));
    EXPECT_EQ(port.holds, 0);
}

TEST_F(AtspiHoldQueue, CallsWaitBehindAnEdit) {
    port.described = {"label", "entry"};
    queue.begin_edit();
    call({1, "label"});
    call({2, "entry"});
    EXPECT_EQ(port.decided, Decided{});
    queue.end_edit();
    EXPECT_EQ(port.decided, (Decided{"1 pass", "2 pass"}));
    EXPECT_EQ(port.holds, 0);
}

TEST_F(AtspiHoldQueue, AClosingConnectionsCallsAreLetGoUnanswered) {
    port.described = {"label"};
    call({1, "entry", 1});
    call({2, "label", 2});
    call({3, "label", 1});
    queue.drop_if([](const FakeCall& held) { return held.connection == 1; });
    EXPECT_EQ(port.holds, 1);
    EXPECT_EQ(answer(serial(0), "entry"), AnswerIs::current);
    run_loop();
    EXPECT_EQ(port.decided, Decided{"2 pass"});
    EXPECT_EQ(port.holds, 0);
}

TEST_F(AtspiHoldQueue, AnOpenQuestionHoldsCallsWhenItsOwnCallIsGone) {
    port.described = {"label"};
    call({1, "entry", 1});
    queue.drop_if([](const FakeCall& held) { return held.connection == 1; });
    call({2, "label", 2});
    EXPECT_EQ(port.decided, Decided{});
    EXPECT_EQ(answer(serial(0), "entry"), AnswerIs::current);
    run_loop();
    EXPECT_EQ(port.decided, Decided{"2 pass"});
    EXPECT_EQ(port.holds, 0);
}

}  // namespace
