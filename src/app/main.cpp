#include <cstdio>

int main() {
  std::puts("Bayline");
  return 0;
}
