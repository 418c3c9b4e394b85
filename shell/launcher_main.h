#pragma once
// The launcher program `ドルカ53`.
namespace shell {
int runLauncher(int argc, char** argv);
}
