// The linter of the page's script (ES modules in the browser), its service worker and
// the build's own scripts (node): ESLint's recommended rules, every name declared and
// used, strict equality, and no page module over 400 lines.
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["node_modules/"] },
  js.configs.recommended,
  {
    rules: {
      "no-unused-vars": "error",
      "no-undef": "error",
      eqeqeq: "error",
      // A caught error let go on purpose (a refused quota, a pointer already gone) is
      // an empty catch.
      "no-empty": ["error", { allowEmptyCatch: true }],
    },
  },
  {
    files: ["page/**/*.js"],
    ignores: ["page/sw.js"],
    // Module is the game, Emscripten's; app.js makes it.
    languageOptions: { sourceType: "module", globals: { ...globals.browser, Module: "readonly" } },
    rules: { "max-lines": ["error", { max: 400 }] },
  },
  {
    files: ["page/sw.js"],
    // The staging writes the list of files in place of __FILES__.
    languageOptions: { sourceType: "script", globals: { ...globals.serviceworker, __FILES__: "readonly" } },
  },
  { files: ["*.js"], languageOptions: { sourceType: "commonjs", globals: globals.node } },
  // What the screenshot scripts hand page.evaluate runs in the page.
  { files: ["screenshot.js", "screenshots.js"], languageOptions: { globals: { window: "readonly" } } },
];
