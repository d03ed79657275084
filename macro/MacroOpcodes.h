#pragma once
// Gives the interpreter the macro language's opcodes: the variable
// instruction, the assignments, the operand counts of every macro command
// (a command not built yet gives error 2 on a count it does not accept and
// error 23 otherwise) and the values of the numeric constants.

namespace vorn {

void installMacroOpcodes();

// The number a numeric macro constant stands for; false for an opcode that
// is none.
bool macroConstantValue(int opcode, double& value);

}  // namespace vorn
