# Folds the "goal | label | measured | limit | met" lines of several runs of
# the benchmark programs into one row per goal: the median of the measured
# figures, their spread, the limit, and whether the median meets the limit.
# A goal that failed in any run is not met.
function sortvals(a, n,    i, j, t) {
  for (i = 2; i <= n; i++) {
    t = a[i]
    for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]
    a[j + 1] = t
  }
}
{ gsub(/\033\[[0-9;]*m/, "") }
/^goal [|] / {
  label = $2
  if (!(label in count)) { order[++labels] = label; count[label] = 0 }
  limit[label] = $4
  if ($3 == "failed") { failed[label] = 1; next }
  value = $3 + 0
  unit[label] = $3
  sub(/^-?[0-9.eE+]+/, "", unit[label])
  values[label, ++count[label]] = value
}
END {
  printf "%-78s %10s %21s %12s  %s\n", "goal", "median", "spread", "limit", "met"
  missed = 0
  for (k = 1; k <= labels; k++) {
    label = order[k]
    n = count[label]
    if (failed[label] || n == 0) {
      printf "%-78s %10s %21s %12s  %s\n", label, "failed", "", limit[label], "NO"
      missed++
      continue
    }
    delete v
    for (i = 1; i <= n; i++) v[i] = values[label, i]
    sortvals(v, n)
    median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    bound = limit[label]
    atLeast = bound ~ /^>=/
    sub(/^[<>]= */, "", bound)
    bound += 0
    met = atLeast ? median >= bound : median <= bound
    if (!met) missed++
    printf "%-78s %9.2f%s %10.2f-%.2f%s %12s  %s\n", label, median, unit[label], v[1], v[n], unit[label], limit[label], met ? "yes" : "NO"
  }
  printf "%d goals, %d met on the median, %d not met\n", labels, labels - missed, missed
  if (missed > 0) exit 1
}
