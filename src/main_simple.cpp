/*
 * Passes the command line to orvane::agent::Main and returns its result as the exit status.
 */
#include "agent/startup.h"

int main(int argc, char** argv) {
  return orvane::agent::Main(argc, argv);
}
