// Validates CycloneDX 1.5 JSON documents with the CycloneDX project's own
// library (@cyclonedx/cyclonedx-library): its strict JSON validator holds
// each document to the 1.5 schema (SPDX licence ids included), and every
// licence expression is parsed by spdx-expression-parse, the SPDX
// expression parser that library uses. Prints one line per document; exits
// 1 when any is invalid.
//   node tools/sbom/validate.js FILE.cdx.json...   (run by tools/sbom/validate.sh)
'use strict';
const fs = require('fs');
const { Validation } = require('@cyclonedx/cyclonedx-library');
const parseSpdx = require('spdx-expression-parse');

function expressions(node, where, out) {
    if (Array.isArray(node)) {
        node.forEach((item, i) => expressions(item, `${where}[${i}]`, out));
    } else if (node && typeof node === 'object') {
        if (typeof node.expression === 'string') out.push([where, node.expression]);
        for (const [key, value] of Object.entries(node)) expressions(value, `${where}.${key}`, out);
    }
    return out;
}

(async () => {
    // The library names CycloneDX versions by their number.
    const validator = new Validation.JsonStrictValidator('1.5');
    let failed = 0;
    for (const file of process.argv.slice(2)) {
        const text = fs.readFileSync(file, 'utf8');
        const errors = [];
        const schema = await validator.validate(text);
        if (schema !== null) {
            for (const e of Array.isArray(schema) ? schema : [schema])
                errors.push(`not valid CycloneDX 1.5: ${e.instancePath || '$'} ${e.message || JSON.stringify(e)}`);
        }
        for (const [where, expression] of expressions(JSON.parse(text), '$', [])) {
            try { parseSpdx(expression); } catch (e) { errors.push(`${where}: "${expression}" is no SPDX expression (${e.message})`); }
        }
        if (errors.length) {
            failed++;
            console.log(`${file}: INVALID`);
            errors.forEach(e => console.log(`  ${e}`));
        } else {
            console.log(`${file}: valid CycloneDX 1.5`);
        }
    }
    process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
