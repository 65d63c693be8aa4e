#include "platform/runtime/exit_chain.hpp"

#include <algorithm>

namespace cascata::rt {

ExitChain::Token ExitChain::add(Handler handler) {
  Token token = nextToken_++;
  handlers_.emplace_back(token, std::move(handler));
  return token;
}

void ExitChain::remove(Token token) {
  std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
}

void ExitChain::runAll() {
  while (!handlers_.empty()) {
    Handler handler = std::move(handlers_.back().second);
    handlers_.pop_back();
    try {
      handler();
    } catch (const ProgramExit&) {
      // An exit handler that ends the program again must not stop the others.
    }
  }
}

}  // namespace cascata::rt
