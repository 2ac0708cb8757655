// Runs the Khronos glTF validator on each file named on the command line and prints one line
// per file: its path, its counts of errors and warnings, and the messages of both.
//   node validate-gltf.js NODE_MODULES FILE.glb...
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require(path.join(process.argv[2], 'gltf-validator'));

(async () => {
  for (const file of process.argv.slice(3)) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      uri: path.basename(file),
      maxIssues: 50,
    });
    const serious = report.issues.messages.filter((m) => m.severity <= 1);
    console.log(JSON.stringify({
      file,
      errors: report.issues.numErrors,
      warnings: report.issues.numWarnings,
      messages: serious.map((m) => `${m.code} ${m.pointer || ''}: ${m.message}`),
    }));
  }
})().catch((e) => {
  console.error(String(e));
  process.exit(2);
});
