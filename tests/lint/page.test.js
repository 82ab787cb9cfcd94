// The linter of the page's script and the build's own scripts: the tree as it stands
// has no error, and the rules catch what they are there for (an unknown name, an unused
// one, a loose equality, a page module over 400 lines).
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");

const WEB = path.resolve(__dirname, "../../frontends/web");
const { ESLint } = require(path.join(WEB, "node_modules/eslint"));
const eslint = new ESLint({ cwd: WEB });

test("the page's modules, its worker and the build's scripts pass the lint", async () => {
  const results = await eslint.lintFiles(["."]);
  const problems = results.flatMap((r) =>
    r.messages.map((m) => path.relative(WEB, r.filePath) + ":" + m.line + " " + m.ruleId + ": " + m.message));
  assert.deepEqual(problems, []);
  const linted = results.map((r) => path.relative(WEB, r.filePath));
  for (const f of ["page/app.js", "page/hook.js", "page/sw.js", "stage.js"]) assert.ok(linted.includes(f), f + " is linted");
});

const lines = (n) => Array.from({ length: n }, (_, i) => "export const a" + i + " = " + i + ";").join("\n") + "\n";

test("the lint refuses an unknown name, an unused one, a loose equality and a page module over 400 lines", async () => {
  const cases = [
    ["page/x.js", "export const a = b;\n", ["no-undef"]],
    ["page/x.js", "const a = 1;\n", ["no-unused-vars"]],
    ["page/x.js", "export const a = (n) => n == 1;\n", ["eqeqeq"]],
    ["page/x.js", lines(401), ["max-lines"]],
    ["page/x.js", lines(400), []],
    // The game and the browser are known to the page, node to the build's scripts.
    ["page/x.js", "export const a = () => Module._tk_quit() || document.title;\n", []],
    ["x.js", "module.exports = require(\"fs\");\n", []],
    ["x.js", "module.exports = document.title;\n", ["no-undef"]],
  ];
  for (const [file, code, rules] of cases) {
    const [r] = await eslint.lintText(code, { filePath: path.join(WEB, file) });
    assert.deepEqual(r.messages.map((m) => m.ruleId), rules, file + ": " + code.slice(0, 50));
  }
});
