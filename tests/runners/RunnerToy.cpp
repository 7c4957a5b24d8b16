// A GoogleTest program that ends, lists or fails in the way its environment
// variable LUMO_TOY names, for the test of the test runners: each way is one
// a real program could take by mistake, and the runners must not let it pass
// or hang a run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

std::string Toy() {
  const char* toy = std::getenv("LUMO_TOY");
  return toy != nullptr ? toy : "";
}

// A global object's constructor that ends the program before GoogleTest is
// reached, as a program's start-up code could.
struct EndsBeforeListing {
  EndsBeforeListing() {
    if (Toy() == "exits-before-listing") {
      std::exit(0);
    }
  }
} endsBeforeListing;

class ToyTest : public testing::Test {
 public:
  explicit ToyTest(std::function<void()> body) : body_(std::move(body)) {}
  void TestBody() override { body_(); }

 private:
  std::function<void()> body_;
};

// A suite whose set-up ends the program before its first test begins.
class SetUpAborts : public ToyTest {
 public:
  using ToyTest::ToyTest;
  static void SetUpTestSuite() { std::abort(); }
};

// A suite whose set-up fails an expectation: its tests run and pass, but the
// program fails.
class SetUpFails : public ToyTest {
 public:
  using ToyTest::ToyTest;
  static void SetUpTestSuite() { ADD_FAILURE() << "the suite's set-up failed"; }
};

// A suite whose tear-down fails an expectation after its test passed.
class TearDownFails : public ToyTest {
 public:
  using ToyTest::ToyTest;
  static void TearDownTestSuite() { ADD_FAILURE() << "the suite's tear-down failed"; }
};

// A suite whose tear-down ends the program with status 0 after its test.
class TearDownExits : public ToyTest {
 public:
  using ToyTest::ToyTest;
  static void TearDownTestSuite() { std::exit(0); }
};

// Ends the program with status 0 once every test has run, before GoogleTest
// writes its report.
class EndsBeforeTheReport : public testing::Environment {
 public:
  void TearDown() override { std::exit(0); }
};

template <typename Fixture>
void Register(const char* suite, const char* name, std::function<void()> body) {
  testing::RegisterTest(suite, name, nullptr, nullptr, __FILE__, __LINE__,
                        [body]() -> Fixture* { return new Fixture(body); });
}

void RegisterTests(const std::string& toy) {
  if (toy == "no-tests") {
    return;
  }
  Register<ToyTest>("Toy", "Passes", [] {});
  Register<ToyTest>("Toy", "AlsoPasses", [] {});
  Register<ToyTest>("Long", toy == "long-renamed" ? "RunsUnderANewName" : "Runs", [] {});
  if (toy == "crashes") {
    Register<ToyTest>("Toy", "Crashes", [] { std::abort(); });
  } else if (toy == "set-up-aborts") {
    Register<SetUpAborts>("SetUp", "NeverBegins", [] {});
  } else if (toy == "set-up-fails") {
    Register<SetUpFails>("SetUp", "PassesAfterAFailedSetUp", [] {});
  } else if (toy == "tear-down-fails") {
    Register<TearDownFails>("TearDown", "PassesBeforeAFailedTearDown", [] {});
  } else if (toy == "tear-down-exits") {
    Register<TearDownExits>("TearDown", "Ends", [] {});
  } else if (toy == "fake-run-line") {
    Register<ToyTest>("Toy", "PrintsAFakeRunLine", [] {
      std::printf("[ RUN      ] Fake.Impostor\n");
      std::fflush(stdout);
      std::abort();
    });
  } else if (toy == "test-hangs") {
    Register<ToyTest>("Toy", "Hangs", [] {
      for (;;) {
        pause();
      }
    });
  } else if (toy == "skips") {
    Register<ToyTest>("Toy", "Skips", [] { GTEST_SKIP() << "nothing to do here"; });
  } else if (toy == "fails-then-exits-0") {
    Register<ToyTest>("Toy", "Fails", [] { ADD_FAILURE() << "a failure the report never holds"; });
    testing::AddGlobalTestEnvironment(new EndsBeforeTheReport);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::string toy = Toy();
  if (toy == "list-hangs" && GTEST_FLAG_GET(list_tests)) {
    for (;;) {
      pause();
    }
  }
  RegisterTests(toy);
  const int status = RUN_ALL_TESTS();
  // A crash once the tests' report is written, as a leak found at exit
  // would end a program of the build (a listing writes no report).
  if (toy == "crashes-after-report" && !GTEST_FLAG_GET(list_tests)) {
    std::abort();
  }
  return status;
}
