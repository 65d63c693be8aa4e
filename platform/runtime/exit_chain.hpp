#pragma once
#include <functional>
#include <vector>

namespace cascata::rt {

// Thrown to end a run with an exit status; caught only by Runtime::run.
struct ProgramExit {
  int status;
};

// Handlers that run at every end of a program, the last registered first, each once.
class ExitChain {
 public:
  using Handler = std::function<void()>;
  using Token = std::size_t;

  Token add(Handler handler);
  void remove(Token token);
  void runAll();

 private:
  std::vector<std::pair<Token, Handler>> handlers_;
  Token nextToken_ = 1;
};

}  // namespace cascata::rt
