// Times DuckDB's read_csv on one file with one thread, every column as text and every
// value materialised (the sum of all lengths): node duckdb_read.mjs FILE [RUNS]
import { DuckDBInstance } from '@duckdb/node-api';

const [file, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const instance = await DuckDBInstance.create(':memory:', { threads: '1' });
const conn = await instance.connect();
await conn.run('SET threads=1');
const quoted = file.replaceAll("'", "''");
const lengths = ['id', 'amount', 'qty', 'rate', 'order_date', 'ship_time', 'name', 'note']
  .map((c) => `coalesce(length(${c}),0)`).join(' + ');
const sql = `SELECT count(*) AS n, sum(${lengths}) AS chars FROM read_csv('${quoted}', ` +
  `all_varchar=true, header=true, delim=',', quote='"', escape='"')`;
const times = [];
const cpu = [];
let rows = 0, chars = 0;
for (let r = 0; r < runs; r++) {
  const t0 = process.hrtime.bigint();
  const c0 = process.cpuUsage();
  const reader = await conn.runAndReadAll(sql);
  const c1 = process.cpuUsage(c0);
  const t1 = process.hrtime.bigint();
  times.push(Number(t1 - t0) / 1e9);
  cpu.push((c1.user + c1.system) / 1e6);
  const row = reader.getRows()[0];
  rows = Number(row[0]);
  chars = Number(row[1]);
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
console.log(`duckdb median_s=${median(times).toFixed(4)} cpu_s=${median(cpu).toFixed(4)} rows=${rows} chars=${chars}`);
